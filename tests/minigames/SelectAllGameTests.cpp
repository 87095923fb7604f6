// The select-all game played from its tile: selecting, the rows per question, the judging, the
// grouped result screen and the records; the option cell's touches.
#include "engine/ui/Button.h"
#include "minigames/content/QnASelectAllModel.h"
#include "minigames/frame/SelectAllFeedbackPresenter.h"
#include "minigames/games/selectall/ButtonViewResponse.h"
#include "minigames/games/selectall/SelectAllModel.h"
#include "minigames/games/selectall/SelectAllPresenter.h"
#include "minigames/games/selectall/ViewResponse.h"
#include "model/records/FeedbackModel.h"
#include "model/records/QnASelectAll.h"
#include "services/ui/UiLayout.h"
#include "tests/minigames/GameFrameSupport.h"
#include "tests/minigames/QuizGameWorld.h"

#include <gtest/gtest.h>

using quiz_test::json;
using quiz_test::QuizGameWorld;
using quiz_test::Response;

namespace {

json Question(const std::string& id, const std::string& question, std::vector<std::string> right,
              std::vector<std::string> wrong)
{
    // Starting from an empty array keeps the field an array even when no answer is right, which
    // the test of unplayable questions needs. Right answers are wrapped as responses, wrong ones
    // stay plain strings.
    json correct = json::array();
    for (auto& answer : right)
        correct.push_back(Response(answer));
    return {
        {"ContentfulId", id}, {"Question", question}, {"CorrectResponses", correct}, {"Responses", wrong}};
}

json FourOptions(const std::string& id)
{
    // The id is part of the question text, so questions with the same four options can still be
    // told apart in the popup and on the result screen.
    return Question(id, "Which are open? " + id, {"Why?", "How?"}, {"Yes?", "Done?"});
}

// Plays the game by tapping texts. A question goes through Enter, Select and SubmitAndWait in that
// order, because the options lie behind the popup and submitting needs a selection.
class SelectAllWorld : public QuizGameWorld {
public:
    explicit SelectAllWorld(json questions) : QuizGameWorld("SelectAll", "SelectAll", questions) {}

    SelectAllPresenter* Game() const { return engine::FindObjectOfType<SelectAllPresenter>(true); }
    // The shown cells' texts, row by row, left before right.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> out;
        // The cells are named in reading order. A question with two options uses only the first
        // pair, and hidden cells are left out.
        for (const char* cell : {"Left1", "Right1", "Left2", "Right2"}) {
            const std::string path = std::string("Canvas/GamePlay/Options/") + cell;
            if (Active(path))
                out.push_back(TextAt(path + "/Text"));
        }
        return out;
    }
    ViewResponse* Cell(const std::string& text)
    {
        // Option texts repeat from question to question, so only a cell that is visible now may
        // match. The result is null when no cell shows the text.
        for (auto* cell : engine::FindObjectsOfType<ViewResponse>())
            if (cell->gameObject()->activeInHierarchy() && cell->ContentText()->text() == text)
                return cell;
        return nullptr;
    }
    bool SubmitEnabled() { return ui().IsInteractable(ui().Find("Canvas/GamePlay/SubmitButton")); }
    // Past the question popup.
    bool Enter() { return Tap("Go") && !Active("Canvas/GamePlay/QuestionPopup"); }
    bool Select(const std::vector<std::string>& texts)
    {
        // A touch toggles, so naming an option that is already selected unselects it. The first
        // text that cannot be tapped ends the run with false.
        for (auto& text : texts)
            if (!Tap(text))
                return false;
        return true;
    }
    // Submits and waits for the next question's popup.
    void SubmitAndWait()
    {
        // The result of the tap is ignored on purpose: one test calls this while the button is
        // disabled and expects the question to stay.
        Tap("Submit");
        driver->Advance(1.05);
    }
};

} // namespace

TEST(SelectAllModel, RightOptionsMatchExactly)
{
    QnASelectAll record;
    record.Question = "Q";
    record.CorrectResponses = {std::make_shared<ResponseData>(), std::make_shared<ResponseData>()};
    record.CorrectResponses[0]->Answer = "Why?";
    record.CorrectResponses[1]->Answer = "How?";
    // Differs from the right answer "Why?" only in the case of its first letter.
    record.Responses = {"why?"};
    QnASelectAllModel model{record};
    EXPECT_TRUE(model.IsInCorrectResponse("How?"));
    EXPECT_FALSE(model.IsInCorrectResponse("why?")) << "case counts";
    // The lookup hands back the stored response itself, and null when no answer matches.
    EXPECT_EQ(model.FindCorrectResponse("Why?"), model.correctResponses[0]);
    EXPECT_EQ(model.FindCorrectResponse("Yes"), nullptr);
}

TEST(SelectAllGame, EachOptionIsADecisionAndTheResultGroupsTheAnswersPerQuestion)
{
    // The options add up to 4 + 4 + 4 + 2 = 14 decisions, the base of the final percentage.
    SelectAllWorld world{json::array({FourOptions("a1"), FourOptions("a2"), FourOptions("a3"),
                                      Question("a4", "Greet?", {"Hello"}, {"Next"})})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(world.Active("Canvas/GamePlay/QuestionPopup")) << "each question first shows alone";
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/QuestionPopup/Question"), "Which are open? a1");
    ASSERT_TRUE(world.Enter());
    EXPECT_EQ(world.Shown().size(), 4u);
    EXPECT_FALSE(world.SubmitEnabled()) << "nothing selected";

    // Touch-down selects: the cell reads selected before the finger lifts.
    auto* why = world.Cell("Why?");
    ASSERT_NE(why, nullptr);
    // Press and release are sent separately so that the state between them can be read.
    world.ui().Press(world.ui().CenterOf(why->gameObject()));
    EXPECT_TRUE(why->WasSelected);
    world.ui().Release(world.ui().CenterOf(why->gameObject()));
    EXPECT_TRUE(world.SubmitEnabled());
    ASSERT_TRUE(world.Select({"Why?"}));
    EXPECT_FALSE(why->WasSelected) << "a second touch unselects";
    EXPECT_FALSE(world.SubmitEnabled()) << "the last selection removed";
    ASSERT_TRUE(world.Select({"Why?", "How?"}));
    EXPECT_EQ(why->StateWord(), "selected");
    world.SubmitAndWait();
    // An option scores when it is right and selected or wrong and left out. Here the four options
    // meet that, so the first question gives 4.
    EXPECT_EQ(game->Score(), 4) << "two right selected, two wrong left out";
    EXPECT_EQ(game->QuestionIndex(), 1);

    ASSERT_TRUE(world.Enter());
    // The same texts come back in this question, so a selection carried over from the last one
    // would show here.
    EXPECT_EQ(world.Cell("Why?")->StateWord(), "") << "a new question starts unselected";
    ASSERT_TRUE(world.Select({"Why?", "How?", "Yes?", "Done?"}));
    world.SubmitAndWait();
    // The two right options score and the two wrong ones do not, since they were selected: 4 + 2 =
    // 6.
    EXPECT_EQ(game->Score(), 6) << "all four selected gives 2";

    ASSERT_TRUE(world.Enter());
    // Nothing is selected yet, so this submit must have no effect, even after the full wait.
    world.SubmitAndWait();
    EXPECT_EQ(game->QuestionIndex(), 2) << "Submit stays disabled while nothing is selected";
    ASSERT_TRUE(world.Select({"Yes?"}));
    world.SubmitAndWait();
    // "Why?" and "How?" were left out though right, and "Yes?" was selected though wrong. That
    // leaves "Done?" as the single point: 6 + 1 = 7.
    EXPECT_EQ(game->Score(), 7) << "one wrong selected: only the other wrong one left out scores";

    ASSERT_TRUE(world.Enter());
    EXPECT_EQ(world.Shown().size(), 2u) << "two options fill the first row";
    EXPECT_FALSE(world.Active("Canvas/GamePlay/Options/Left2"));
    ASSERT_TRUE(world.Select({"Hello"}));
    world.SubmitAndWait();
    // No popup follows the last question, so the test waits for the result itself. "Hello"
    // selected and "Next" left out add 2, for a final score of 9.
    ASSERT_TRUE(world.RunUntil([&] { return world.Showing(MinigameTags::GameFeedbackTag); }, 3));

    auto* result = engine::FindObjectOfType<SelectAllFeedbackPresenter>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->BundleCount(), 4u);
    EXPECT_EQ(result->_scorePercentage->text(), "64%") << "9 of 14 decisions";
    // Question a1's block: the two selected answers under their heading, the two left out under
    // theirs.
    world.driver->Steps(2);
    auto texts = world.ui().TextsUnder(world.ui().Find("Canvas/GameFeedback/List"));
    // Texts without content would shift the positions and spoil the exact count of seven below.
    texts.erase(std::remove(texts.begin(), texts.end(), std::string()), texts.end());
    // Gives the position of the first match, or the size of the list when there is none. A missing
    // first question therefore fails the order check below.
    auto at = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) - texts.begin();
    };
    const auto a1 = at("Which are open? a1");
    const auto a2 = at("Which are open? a2");
    const auto a4 = at("Greet?");
    ASSERT_LT(a1, a2);
    ASSERT_LT(a2, a4);
    // A block runs from its question up to the next one: the question, two headings and four
    // answers make seven texts. The count is asserted first because the checks after it index into
    // the block.
    std::vector<std::string> first(texts.begin() + a1, texts.begin() + a2);
    ASSERT_EQ(first.size(), 7u) << testing::PrintToString(first);
    EXPECT_EQ(first[1], "You selected");
    // Compared as a set, since the order of the answers within a group is not part of the rule.
    EXPECT_EQ(std::set<std::string>(first.begin() + 2, first.begin() + 4),
              (std::set<std::string>{"Why?", "How?"}));
    EXPECT_EQ(first[4], "You left out");
    EXPECT_EQ(std::set<std::string>(first.begin() + 5, first.end()),
              (std::set<std::string>{"Yes?", "Done?"}));
    std::vector<std::string> second(texts.begin() + a2, texts.begin() + at("Which are open? a3"));
    EXPECT_EQ(std::count(second.begin(), second.end(), "You left out"), 0)
        << "a question with every answer selected has no heading for the others";

    ASSERT_TRUE(world.Posted(4));
    auto scores = world.Scores();
    ASSERT_EQ(scores.size(), 4u);
    // The raw scores 4, 2, 1 and 2 add up to 9, and 9/14 is 64.3 percent. That value belongs to
    // the whole game and is repeated in each record, while the maximum is the question's own
    // number of options.
    std::vector<int> raw;
    for (auto& score : scores) {
        raw.push_back(score["RawScore"]);
        EXPECT_EQ(score["CompletedAsPercent"], 64);
    }
    EXPECT_EQ(raw, (std::vector<int>{4, 2, 1, 2}));
    EXPECT_EQ(scores[0]["MaxPossibleRawScore"], 4);
    EXPECT_EQ(scores[3]["MaxPossibleRawScore"], 2);
    EXPECT_EQ(scores[3]["GameContentfulId"], "a4");
}

TEST(SelectAllGame, RowsHiddenForTwoOptionsShowAgainAndUnplayableQuestionsAreSkipped)
{
    // x1 has three options, and x2 has two but none of them right; both are dropped. What remains
    // is b1 with two options and b2 with four, so the maximum is 2 + 4 = 6.
    SelectAllWorld world{
        json::array({Question("b1", "Two?", {"A"}, {"B"}), Question("x1", "Three?", {"A"}, {"B", "C"}),
                     Question("x2", "None right?", {}, {"B", "C"}), FourOptions("b2")})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Model()->questionAnswers.size(), 2u);
    EXPECT_EQ(game->MaxRawScore(), 6) << "only the played questions' options count";
    ASSERT_TRUE(world.Enter());
    EXPECT_EQ(world.Shown().size(), 2u);
    ASSERT_TRUE(world.Select({"A"}));
    world.SubmitAndWait();
    ASSERT_TRUE(world.Enter());
    // The question after b1 is b2: the skipped ones between them leave no empty turn.
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/QuestionPopup/Question"), "Which are open? b2");
    auto shown = world.Shown();
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()),
              (std::set<std::string>{"Why?", "How?", "Yes?", "Done?"}))
        << "the second row shows again";
}

TEST(SelectAllCell, TouchDownSelectsASlideOffDeselectsAndOnlyAReleaseOnTheCellClicks)
{
    SelectAllWorld world{json::array({FourOptions("c1")})};
    ASSERT_TRUE(world.Play());
    ASSERT_TRUE(world.Enter());
    auto* cell = world.Cell("Why?");
    auto* touches = cell->GetComponent<ButtonViewResponse>();
    // The events are kept in the order they fire, so one comparison checks both which came and in
    // what sequence. The list is declared before the connections and so outlives the handlers that
    // refer to it.
    std::vector<std::string> events;
    auto a = touches->OnSelect.Connect([&](engine::GameObject*) { events.push_back("select"); });
    auto b = touches->OnDeselect.Connect([&](engine::GameObject*) { events.push_back("deselect"); });
    auto c = touches->OnClick.Connect([&](engine::GameObject*) { events.push_back("click"); });
    auto& ui = world.ui();
    const auto centre = ui.CenterOf(cell->gameObject());
    ui.Tap(cell->gameObject());
    EXPECT_EQ(events, (std::vector<std::string>{"select", "click"}));
    events.clear();
    ui.Press(centre);
    // A vertical distance of 400 takes the finger well off the cell. The deselect comes with the
    // slide, and the release out there adds nothing.
    ui.Move({centre.x, centre.y + 400});
    ui.Release({centre.x, centre.y + 400});
    EXPECT_EQ(events, (std::vector<std::string>{"select", "deselect"})) << "slid off: no click";
    events.clear();
    ui.Press(centre);
    // The lock falls between press and slide. The running press still ends in a deselect, so the
    // cell is not left selected, but the full tap afterwards produces no event.
    touches->Interactable = false;
    ui.Move({centre.x, centre.y + 400});
    ui.Release({centre.x, centre.y + 400});
    ui.Tap(cell->gameObject());
    EXPECT_EQ(events, (std::vector<std::string>{"select", "deselect"}))
        << "a locked cell ignores touches but a press made before still slides off";
}

namespace {

engine::Prefab FixedRow(const std::string& name, float height)
{
    // Name and height are captured by value because the prefab is built later, after this function
    // has returned.
    return engine::Prefab([name, height](engine::Transform* parent) {
        auto* row = UiLayout::Sized(name, parent->gameObject(), {1000, height});
        return row;
    });
}

engine::Prefab TestBundle()
{
    // The presenter works on these children by name and puts the answer rows beneath the two
    // headings. The block starts with a height of 10, which must be replaced by one worked out
    // from the children, whose heights are fixed here so that the sum can be checked.
    return engine::Prefab([](engine::Transform* parent) {
        auto* block = UiLayout::Sized("Bundle", parent->gameObject(), {1000, 10});
        UiLayout::Column(block);
        UiLayout::AddText("FeedbackTittle", block, {}, {1000, 60});
        UiLayout::AddText("SelectedItems", block, "Selected", {1000, 50});
        UiLayout::AddText("UnselectItems", block, "Left out", {1000, 50});
        UiLayout::Sized("EndOfCategory", block, {1000, 4});
        return block;
    });
}

std::vector<std::string> ChildNames(engine::GameObject* block)
{
    // Inactive children are listed as well. A heading that is missing from the names has therefore
    // been removed and not merely hidden, whereas the hidden separator still appears.
    std::vector<std::string> out;
    for (int i = 0; i < block->transform()->childCount(); ++i)
        if (auto* child = block->transform()->GetChild(i)->gameObject(); !child->isPendingDestroy())
            out.push_back(child->name());
    return out;
}

} // namespace

TEST(SelectAllResult, BlocksFollowTheQuestionObjectsAndAreSizedFromTheirChildren)
{
    GameSceneBuilder::Options options;
    // The bundle template is set while the scene is being built, as soon as the component exists.
    // The return type is spelled out so that the lambda yields the base pointer the option takes.
    options.feedbackPresenter = [](engine::GameObject* holder) -> FeedbackPresenter* {
        auto* presenter = holder->AddComponent<SelectAllFeedbackPresenter>();
        presenter->_selectAllBundle = TestBundle();
        return presenter;
    };
    frame_test::FrameWorld world{options};
    auto* result = dynamic_cast<SelectAllFeedbackPresenter*>(world.built.feedback);
    ASSERT_NE(result, nullptr);
    // The row templates are replaced before anything is shown, so rows have the known heights 80
    // and 60.
    result->_goodFeedback = FixedRow("Good", 80);
    result->_badFeedback = FixedRow("Bad", 60);
    using Question = SelectFeedbackModel::Question;
    // Two objects with the same text: only their identity can keep them apart, and two blocks are
    // expected.
    auto first = std::make_shared<Question::element_type>("Same?");
    auto second = std::make_shared<Question::element_type>("Same?");
    result->RegisterCategoryFeedback(0, first);
    result->RegisterCategoryFeedback(0, second);
    // Registering the first question again must not add a third entry.
    result->RegisterCategoryFeedback(0, first);
    auto line = [](bool right) {
        return std::make_shared<FeedbackModel>(right, "o", std::nullopt, std::nullopt);
    };
    auto kept = line(true);
    // The same line object goes in twice for one question and is kept once.
    result->PushFeedbackRecord(0, first, true, kept);
    result->PushFeedbackRecord(0, first, true, kept);
    result->PushFeedbackRecord(0, first, false, line(false));
    result->PushFeedbackRecord(0, second, true, line(true));
    // This question has the same text as the others but was not registered, so its line finds no
    // entry and is dropped, and no new block appears for it.
    result->PushFeedbackRecord(0, std::make_shared<Question::element_type>("Same?"), true, line(true));
    ASSERT_EQ(result->SelectFeedbacks().at(0).questions.size(), 2u) << "one entry per question object";

    result->ShowGameFeedback();
    world.driver.Steps(3);
    auto* list = result->_gameFeedbackList.Get();
    std::vector<engine::GameObject*> blocks;
    // The list may hold other children, such as an end marker, so only those with the template's
    // name are collected.
    for (int i = 0; i < list->childCount(); ++i)
        if (list->GetChild(i)->gameObject()->name() == "Bundle")
            blocks.push_back(list->GetChild(i)->gameObject());
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(ChildNames(blocks[0]), (std::vector<std::string>{"FeedbackTittle", "SelectedItems", "Good",
                                                               "UnselectItems", "Bad", "EndOfCategory"}))
        << "the duplicate line and the line of an unregistered question are dropped";
    EXPECT_EQ(ChildNames(blocks[1]),
              (std::vector<std::string>{"FeedbackTittle", "SelectedItems", "Good", "EndOfCategory"}))
        << "no heading for answers left out when there are none";
    EXPECT_TRUE(blocks[0]->transform()->Find("EndOfCategory")->gameObject()->activeSelf());
    EXPECT_FALSE(blocks[1]->transform()->Find("EndOfCategory")->gameObject()->activeSelf())
        << "the last block";
    auto height = [](engine::GameObject* go) { return UiLayout::Rect(go)->rect().height; };
    // Each child adds its height and 50 of spacing: 304 + 300 = 604. The spacing is counted per
    // child, six times and not five. The last block has four children, 194 + 200 = 394, with its
    // hidden separator included in both parts.
    EXPECT_FLOAT_EQ(height(blocks[0]), (60 + 50 + 80 + 50 + 60 + 4) + 6 * 50.0f);
    EXPECT_FLOAT_EQ(height(blocks[1]), (60 + 50 + 80 + 4) + 4 * 50.0f) << "a hidden separator counts too";
    // One right line from each question and one wrong line from the first; the dropped lines do
    // not reach the totals.
    EXPECT_EQ(result->_totalGoodAnswer->text(), "2");
    EXPECT_EQ(result->_totalBadAnswer->text(), "1");
}
