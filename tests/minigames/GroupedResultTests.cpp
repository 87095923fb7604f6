// The grouped result screen: category blocks in registration order, their headings, rows and
// separators, their heights, and the lines it refuses.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minigames/frame/FeedbackItem.h"
#include "minigames/frame/SortBubbleFeedbackPresenter.h"
#include "model/records/FeedbackModel.h"
#include "services/ui/UiLayout.h"
#include "tests/minigames/GameFrameSupport.h"

#include <gtest/gtest.h>

using frame_test::FrameWorld;

namespace {

// A result line with only its right or wrong flag and its content; the two optional parts stay
// empty.
std::shared_ptr<FeedbackModel> Line(bool right, const std::string& content)
{
    return std::make_shared<FeedbackModel>(right, content, std::nullopt, std::nullopt);
}

// The options carry the function that adds the feedback presenter to the frame, so setting it is
// all it takes to build the frame with the grouped one.
GameSceneBuilder::Options Grouped()
{
    GameSceneBuilder::Options options;
    options.feedbackPresenter = &SortBubbleFeedbackPresenter::AddTo;
    return options;
}

// The frame holds the presenter by its base type. The cast gives null when the frame was built
// with another presenter.
SortBubbleFeedbackPresenter* Presenter(FrameWorld& world)
{
    return dynamic_cast<SortBubbleFeedbackPresenter*>(world.built.feedback);
}

// Each child of the result list as text: a block as "[HEADING: rows... |]" ("|" a shown separator),
// a plain row by its question, the list's end marker as "$".
std::vector<std::string> Picture(engine::Transform* list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->childCount(); ++i) {
        auto* child = list->GetChild(i)->gameObject();
        // Cleared rows can remain children until the frame ends, so anything marked for
        // destruction is left out of the picture.
        if (child->isPendingDestroy())
            continue;
        // The end marker and plain rows are recognised first; whatever remains is read as a
        // category block and its children are walked in order.
        if (child->name() == "EndOfList") {
            out.push_back("$");
            continue;
        }
        if (auto* item = child->GetComponent<FeedbackItem>()) {
            out.push_back(item->_gameContent->text());
            continue;
        }
        std::string block = "[";
        for (int k = 0; k < child->transform()->childCount(); ++k) {
            auto* part = child->transform()->GetChild(k)->gameObject();
            if (part->isPendingDestroy())
                continue;
            // A separator that is present but inactive adds nothing. This is how the last block's
            // hidden separator shows up as a missing "|".
            if (part->name() == SortBubbleFeedbackPresenter::kEndOfCategory)
                block += part->activeSelf() ? "|" : "";
            else if (auto* item = part->GetComponent<FeedbackItem>())
                block += item->_gameContent->text() + " ";
            else if (auto* text = part->GetComponent<engine::Text>())
                block += text->text() + ": ";
        }
        out.push_back(block + "]");
    }
    return out;
}

} // namespace

// Order comes from registration alone: "Today" receives the first record but stays second. Within
// a block the newest row goes on top, so t2 stands above t1.
TEST(GroupedResult, BlocksGoInRegistrationOrderWithUpperCaseHeadingsAndRowsLatestFirst)
{
    FrameWorld world{Grouped()};
    auto* feedback = Presenter(world);
    ASSERT_NE(feedback, nullptr);
    feedback->RegisterCategoryFeedback(0, "Now");
    feedback->RegisterCategoryFeedback(0, "Today");
    feedback->RegisterCategoryFeedback(0, "Later");
    // Registering "Now" again under the same key changes nothing; there are still three blocks at
    // the end.
    feedback->RegisterCategoryFeedback(0, "Now");
    feedback->PushFeedbackRecord(0, "Today", Line(true, "t1"));
    feedback->PushFeedbackRecord(0, "Now", Line(false, "n1"));
    feedback->PushFeedbackRecord(0, "Today", Line(false, "t2"));
    // The same record object is pushed twice. The second push is refused with the duplicate
    // warning, so "Later" has one row.
    auto twice = Line(true, "l1");
    feedback->PushFeedbackRecord(0, "Later", twice);
    feedback->PushFeedbackRecord(0, "Later", twice);
    // Neither of the next two records finds a block: "Never" was not registered at all, and "Now"
    // was registered under key 0 but not under key 1. A category is looked up by key and name
    // together.
    feedback->PushFeedbackRecord(0, "Never", Line(true, "x"));
    feedback->PushFeedbackRecord(1, "Now", Line(true, "y"));
    // A record pushed without a category appears in no block of the grouped list.
    feedback->PushFeedbackRecord(0, Line(true, "z"));

    EXPECT_TRUE(world.driver.log().Contains(engine::LogType::Warning, "Feedback record duplicated!"));
    EXPECT_TRUE(world.driver.log().Contains(engine::LogType::Error, "Category Neveris not registered!"));
    EXPECT_TRUE(world.driver.log().Contains(engine::LogType::Error, "Category Nowis not registered!"))
        << "a key that was never registered";
    feedback->ShowRoundFeedback();
    feedback->ShowGameFeedback();
    EXPECT_EQ(Picture(feedback->_gameFeedbackList.Get()),
              (std::vector<std::string>{"[NOW: n1 |]", "[TODAY: t2 t1 |]", "[LATER: l1 ]", "$"}));
    EXPECT_EQ(feedback->Blocks().size(), 3u);
    // Only accepted records are counted: t1 and l1 are right, n1 and t2 are wrong. The duplicate
    // and the refused lines add nothing to either total.
    EXPECT_EQ(feedback->_totalGoodAnswer->text(), "2");
    EXPECT_EQ(feedback->_totalBadAnswer->text(), "2");

    // Clearing takes the rows and leaves the blocks with their headings.
    feedback->HideGameFeedback();
    // The rows are looked at one frame after the clearing, once their removal has been carried
    // out.
    world.driver.Step();
    EXPECT_EQ(Picture(feedback->_gameFeedbackList.Get()),
              (std::vector<std::string>{"[NOW: |]", "[TODAY: |]", "[LATER: ]", "$"}));
}

// Every child adds its own height plus a gap of 100, the last child included, so a block with
// three children has three gaps.
TEST(GroupedResult, ABlockIsAsHighAsItsChildrenEachWithTheGap)
{
    FrameWorld world{Grouped()};
    auto* feedback = Presenter(world);
    // Makes a row prefab of a known height with no content, so the expected sum depends on nothing
    // but the numbers here.
    auto sized = [](const char* name, float height) {
        return engine::Prefab([name, height](engine::Transform* parent) {
            auto* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
            UiLayout::Rect(go)->SetSizeDelta({500, height});
            return go;
        });
    };
    // The prefabs are replaced before the category is registered and the records pushed, because
    // the block and its rows are built from them.
    feedback->_goodFeedback = sized("Good", 80);
    feedback->_badFeedback = sized("Bad", 60);
    // This block has no heading, which leaves the separator as its only child besides the two
    // rows.
    feedback->_bubbleCategory = engine::Prefab([](engine::Transform* parent) {
        auto* block = engine::GameObject::CreateWith<engine::RectTransform>("Block", parent);
        auto* end = UiLayout::Sized(SortBubbleFeedbackPresenter::kEndOfCategory, block, {500, 10});
        (void)end;
        return block;
    });
    feedback->RegisterCategoryFeedback(0, "Only");
    feedback->PushFeedbackRecord(0, "Only", Line(true, "a"));
    feedback->PushFeedbackRecord(0, "Only", Line(false, "b"));
    feedback->ShowGameFeedback();
    // The block's height is read only after three frames, which gives the layout time to settle.
    world.driver.Step();
    world.driver.Step();
    world.driver.Step();
    auto* block = dynamic_cast<engine::RectTransform*>(feedback->Blocks().at(0)->transform());
    ASSERT_NE(block, nullptr);
    // The only block is also the last one, so its separator is hidden. It still counts towards the
    // height.
    EXPECT_FALSE(block->Find(SortBubbleFeedbackPresenter::kEndOfCategory)->gameObject()->activeSelf());
    // 180 for the right row, 160 for the wrong row and 110 for the separator make 450.
    EXPECT_FLOAT_EQ(block->rect().height, (80 + 100) + (60 + 100) + (10 + 100));
}

// The same calls go to both presenters through their shared interface, so a game can send category
// lines without knowing which result screen it has.
TEST(GroupedResult, CategoryLinesShowOnlyWithTheGroupedPresenter)
{
    auto push = [](IFeedbackPresenter* feedback) {
        for (const char* question : {"First question", "Second question"}) {
            feedback->RegisterCategoryFeedback(0, question);
            // The option numbered 2 is pushed before the one numbered 1. As the latest row goes on
            // top, the player reads them as 1, 2.
            feedback->PushFeedbackRecord(0, question, Line(true, "<b>2</b>. b"));
            feedback->PushFeedbackRecord(0, question, Line(false, "<b>1</b>. a"));
        }
        feedback->ShowGameFeedback();
    };
    {
        // With default options the category lines are dropped and only the end marker is left. The
        // inner scope ends this world before the grouped one is created.
        FrameWorld plain{{}};
        push(plain.built.feedback);
        EXPECT_EQ(Picture(plain.built.feedback->_gameFeedbackList.Get()), std::vector<std::string>{"$"});
    }
    FrameWorld grouped{Grouped()};
    push(grouped.built.feedback);
    EXPECT_EQ(Picture(grouped.built.feedback->_gameFeedbackList.Get()),
              (std::vector<std::string>{"[FIRST QUESTION: <b>1</b>. a <b>2</b>. b |]",
                                        "[SECOND QUESTION: <b>1</b>. a <b>2</b>. b ]", "$"}));
}
