// The fill-in-the-blank game played from its tile: chips dragged between slots and blanks, the
// judging, the result line and the records; the markers; the one-chip layout.
#include "engine/Random.h"
#include "engine/testing/TestDriver.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "minigames/frame/FeedbackItem.h"
#include "minigames/frame/FeedbackPresenter.h"
#include "minigames/games/fillblank/BlankFillBoxView.h"
#include "minigames/games/fillblank/FillBlankPresenter.h"
#include "minigames/games/fillblank/FillInBlankModel.h"
#include "minigames/games/fillblank/FillInTheBlankAnswerView.h"
#include "minigames/games/fillblank/ReplacementLayoutGroup.h"
#include "services/ui/UiLayout.h"
#include "tests/minigames/QuizGameWorld.h"

#include <gtest/gtest.h>

using quiz_test::json;
using quiz_test::QuizGameWorld;
using quiz_test::Response;

namespace {

// The order of `right` is the reading order of the blanks: the first word answers the first marker
// in the sentence, whatever digit it carries. Right words become Response objects, while wrong
// ones stay plain strings.
json Question(const std::string& id, const std::string& sentence, std::vector<std::string> right,
              std::vector<std::string> wrong, const std::string& shortContext = "Short")
{
    // Made an array explicitly, so an empty `right` still gives [] in the record. A default json
    // value is null and would stay null if the loop added nothing, as it does for question x1.
    json correct = json::array();
    for (auto& answer : right)
        correct.push_back(Response(answer));
    // Each inner pair starts with a string, so nlohmann::json reads the outer braces as an object
    // and not as an array of pairs.
    return {{"ContentfulId", id},
            {"Question", sentence},
            {"CorrectResponses", correct},
            {"Responses", wrong},
            {"ShortContext", shortContext}};
}

// The markers stand out of numeric order, {1} before {0}, yet "open" is right for the first blank
// read and "suggest" for the second. The four words leave two of the six slots empty.
json TwoBlanks(const std::string& id = "q2")
{
    return Question(id, "Ask {1} questions before you {0} a product.", {"open", "suggest"},
                    {"closed", "hide"}, "Discovery");
}

// Chips change parents during play, so the helpers look words and places up in the live scene on
// each call and keep no pointers of their own. Most of them go through Game() or the canvas, so
// call them after Play() has succeeded.
class FillWorld : public QuizGameWorld {
public:
    explicit FillWorld(json questions) : QuizGameWorld("FillInTheBlank", "FillInTheBlank", questions) {}

    FillBlankPresenter* Game() const { return engine::FindObjectOfType<FillBlankPresenter>(true); }
    FillInTheBlankAnswerView* Chip(const std::string& word) const
    {
        // Chips waiting to be destroyed are passed over. Two questions may share a word, as "open"
        // does in the submit test, and a lookup just after the change could otherwise give the
        // previous question's chip.
        for (auto* chip : engine::FindObjectsOfType<FillInTheBlankAnswerView>())
            if (!chip->gameObject()->isPendingDestroy() && chip->Text() == word)
                return chip;
        return nullptr;
    }
    engine::GameObject* ChipObject(const std::string& word) const
    {
        // A word with no chip gives null here, which Drag then turns into a plain false.
        auto* chip = Chip(word);
        return chip ? chip->gameObject() : nullptr;
    }
    BlankFillBoxView* Blank(int k) const
    {
        // Blanks are numbered from 0 in reading order, and k must not be negative. A k past the
        // last blank gives null, so a test that dereferences the result relies on the sentence
        // having that many.
        auto blanks = Game()->Blanks();
        return k < static_cast<int>(blanks.size()) ? blanks[static_cast<size_t>(k)] : nullptr;
    }
    engine::GameObject* Slot(int i)
    {
        // Indexes start at 0 but the scene names start at 1: Slot(0) finds "Slot1" and Slot(5)
        // finds "Slot6".
        return ui().Find("Canvas/GamePlay/Slots/Slot" + std::to_string(i + 1));
    }
    // The word in a place, or "" when it holds none.
    std::string WordIn(const engine::GameObject* place) const
    {
        // Only direct children are looked at, since a chip in a place hangs right under it. A null
        // place skips the loop and reads as empty, the same as a place without a chip.
        for (int i = 0; place && i < place->transform()->childCount(); ++i)
            if (auto* chip =
                    place->transform()->GetChild(i)->gameObject()->GetComponent<FillInTheBlankAnswerView>())
                return chip->Text();
        return {};
    }
    int SlotOf(const std::string& word)
    {
        // Tries all six slots and gives -1 when the word lies in a blank or has no chip, so check
        // the result before using it as an index. An empty word would match the first empty slot.
        for (int i = 0; i < 6; ++i)
            if (WordIn(Slot(i)) == word)
                return i;
        return -1;
    }
    bool Drag(const std::string& word, engine::GameObject* target)
    {
        // The frame is stepped even when the drag could not run, so each call moves the clock on
        // by one frame. The result tells only that the drag was carried out; where the chip ended
        // is for WordIn to check.
        auto* chip = ChipObject(word);
        bool dragged = chip && target && ui().Drag(chip, target);
        driver->Step();
        return dragged;
    }
    bool SubmitEnabled() { return ui().IsInteractable(ui().Find("Canvas/GamePlay/SubmitButton")); }
};

} // namespace

TEST(FillInBlankModel, OneDigitMarkersBecomeBlanksInReadingOrder)
{
    struct Case {
        const char* text;
        const char* marked;
        size_t blanks;
    } cases[] = {
        {"Ask {1} questions before you {0} a product.", "Ask :f: questions before you :f: a product.", 2},
        {"Room {12} is {3}.", "Room {12} is :f:.", 1},
        {"{0}{1}", ":f::f:", 2},
        {"No blank, {a} or { 1}", "No blank, {a} or { 1}", 0},
        {"Open {", "Open {", 0}};
    for (const auto& c : cases) {
        // Both functions must agree on what a marker is. "{12}" has two digits and stays as text,
        // so that row gives one blank, while "{0}{1}" gives two with nothing between them.
        EXPECT_EQ(FillInBlankModel::WithMarkers(c.text), c.marked) << c.text;
        EXPECT_EQ(FillInBlankModel::BlankCount(c.text), c.blanks) << c.text;
    }
    EXPECT_EQ(
        FillBlankPresenter::FillSentence("Ask :f: questions before you :f: a product.", {"open", "suggest"}),
        "Ask open questions before you suggest a product.");
    // The first word is itself a marker. Filling by searching from the start again after each word
    // would find it once more and give "b :f:"; the expected ":f: b" needs the search to go on
    // behind the inserted word.
    EXPECT_EQ(FillBlankPresenter::FillSentence(":f: :f:", {":f:", "b"}), ":f: b")
        << "a word is never refilled";
}

TEST(ReplacementLayoutGroup, ChildrenCoverThePaddedAreaAndASecondChildPushesOutTheLast)
{
    engine::testing::TestDriver driver;
    ReplacementLayoutGroup* group = nullptr;
    engine::GameObject* first = nullptr;
    engine::GameObject* second = nullptr;
    driver.LoadScene("Layout", [&](engine::Scene&) {
        auto* canvas = UiLayout::Canvas("Canvas", 0);
        auto* holder = UiLayout::Sized("Holder", canvas, {200, 60});
        group = holder->AddComponent<ReplacementLayoutGroup>();
        // The holder is 200 by 60, so the padding leaves 200 - 10 - 10 = 180 by 60 - 5 - 5 = 50.
        // Both children must take that size in place of their own 30 by 30 and 40 by 40.
        group->SetPadding({10, 10, 5, 5});
        first = UiLayout::Sized("First", holder, {30, 30});
        second = UiLayout::Sized("Second", holder, {40, 40});
    });
    driver.Step();
    for (auto* child : {first, second}) {
        auto* rect = UiLayout::Rect(child);
        EXPECT_FLOAT_EQ(rect->rect().width, 180);
        EXPECT_FLOAT_EQ(rect->rect().height, 50);
        auto corners = rect->GetWorldCorners();
        auto holder = UiLayout::Rect(group->gameObject())->GetWorldCorners();
        // Corner 1 is the upper-left one and y grows upwards. That is why the child is subtracted
        // from the holder on the y axis: a result of 5 puts the child's top edge below the
        // holder's.
        EXPECT_FLOAT_EQ(corners[1].x - holder[1].x, 10) << "at the padded upper-left corner";
        EXPECT_FLOAT_EQ(holder[1].y - corners[1].y, 5);
    }
    std::vector<engine::RectTransform*> pushed;
    auto connection =
        group->OnReplacedEvent.Connect([&](engine::RectTransform* out) { pushed.push_back(out); });
    // Called by hand, so the test decides when the group checks its children. With two present,
    // one call raises one event and leaves the pushed child without a parent.
    group->OnNewChildrenInLayout();
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0]->gameObject(), second) << "the child listed last goes";
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(group->transform()->childCount(), 1);
    group->OnNewChildrenInLayout();
    EXPECT_EQ(pushed.size(), 1u) << "one child stays";
}

TEST(FillBlankLooks, TimeZeroIsAtOnceTheLastEffectWinsAndAMissingGraphicStartsNoFade)
{
    engine::testing::TestDriver driver;
    FillInTheBlankAnswerView* chip = nullptr;
    BlankFillBoxView* box = nullptr;
    engine::Image* background = nullptr;
    engine::Image* border = nullptr;
    engine::Image* blankImage = nullptr;
    driver.LoadScene("Looks", [&](engine::Scene&) {
        auto* canvas = UiLayout::Canvas("Canvas", 0);
        auto* chipObject = UiLayout::Sized("Chip", canvas, {200, 60});
        background = chipObject->AddComponent<engine::Image>();
        chip = chipObject->AddComponent<FillInTheBlankAnswerView>();
        border = UiLayout::Stretched("Border", chipObject)->AddComponent<engine::Image>();
        // Only the background and the border get a graphic. The chip's other two effect parts keep
        // an empty target, which the effects below have to pass over.
        chip->_background.Target = background;
        chip->_highlightBolder.Target = border;
        auto* blankObject = UiLayout::Sized("Blank", canvas, {200, 60});
        blankImage = blankObject->AddComponent<engine::Image>();
        box = blankObject->AddComponent<BlankFillBoxView>();
        // The colours come in the order normal, then highlighted: grey is expected after
        // PlayNormalEffect and yellow after PlayHighlightEffect.
        box->_highlightBolder = {blankImage, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 0, 1}};
    });
    driver.Step();
    const engine::Color yellow{1, 0.92156863f, 0.015686275f, 1};
    chip->PlaySelectEffect(0);
    EXPECT_EQ(background->color(), yellow);
    EXPECT_EQ(border->color(), yellow);
    EXPECT_EQ(engine::tween::Tween::Count(chip->gameObject()), 0u) << "time 0 starts no fade";

    chip->PlayGoodEffect(0.2f);
    driver.Steps(2);
    // Started two frames into the 0.2 s good fades. Had those gone on beside the new ones, the
    // count would be four and two fades would pull at each colour.
    chip->PlayBadEffect(0.2f);
    EXPECT_EQ(engine::tween::Tween::Count(chip->gameObject()), 2u)
        << "the good fades were stopped; the two parts without a graphic fade nothing";
    driver.Advance(0.3);
    EXPECT_EQ(background->color(), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(border->color(), (engine::Color{1, 0, 0, 1}));

    box->PlayHighlightEffect(0);
    EXPECT_TRUE(box->IsHighlighted);
    EXPECT_EQ(blankImage->color(), (engine::Color{1, 1, 0, 1}));
    // The flag changes with the call while the colour takes 0.1 s to follow, so IsHighlighted is
    // checked at once and the colour only after the clock has moved past the fade.
    box->PlayNormalEffect(0.1f);
    EXPECT_FALSE(box->IsHighlighted);
    driver.Advance(0.2);
    EXPECT_EQ(blankImage->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

// All steps play on one board, so each starts from what the one before left; inserting or moving a
// step changes the later expectations. Answers() has an entry for each slot, null while that slot
// is empty. A chip at rest is Normal in a slot and Choiced in a blank.
TEST(FillBlankGame, ChipsMoveBetweenSlotsAndBlanksAndEveryPlaceHoldsOne)
{
    FillWorld world{json::array({TwoBlanks()})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->Blanks().size(), 2u);
    EXPECT_EQ(game->Blanks()[0]->gameObject()->name(), "Blank_0");
    auto* blank0 = world.Blank(0)->gameObject();
    auto* blank1 = world.Blank(1)->gameObject();

    // A tap without a drag: selected on the press, normal again on the release.
    auto* closed = world.Chip("closed");
    ASSERT_NE(closed, nullptr);
    // Taken while the chip lies in its slot and used again for the next press. This works because
    // a tap without a drag leaves the chip where it was.
    const auto centre = world.ui().CenterOf(closed->gameObject());
    world.ui().Press(centre);
    EXPECT_EQ(closed->AnswerState, BlankAnswerState::Selecting);
    world.ui().Release(centre);
    EXPECT_EQ(closed->AnswerState, BlankAnswerState::Normal);

    // Hovering highlights an empty blank only.
    const int home = world.SlotOf("closed");
    ASSERT_GE(home, 0);
    // Press, moves and release are sent one by one here, so the highlight can be checked while the
    // chip is still held over the blank; a whole drag would already have dropped it.
    world.ui().Press(centre);
    world.ui().Move({centre.x, centre.y + 20});
    world.ui().Move(world.ui().CenterOf(blank0));
    EXPECT_TRUE(world.Blank(0)->IsHighlighted);
    // Released outside every place: back to its slot.
    world.ui().Move({10, 10});
    world.ui().Release({10, 10});
    world.driver->Steps(2);
    EXPECT_EQ(world.WordIn(world.Slot(home)), "closed");
    EXPECT_EQ(closed->AnswerState, BlankAnswerState::Normal);
    EXPECT_FALSE(world.Blank(0)->IsHighlighted) << "the highlight ends when the blank is empty again";

    // Slot to blank.
    ASSERT_TRUE(world.Drag("closed", blank0));
    EXPECT_EQ(world.WordIn(blank0), "closed");
    EXPECT_EQ(closed->AnswerState, BlankAnswerState::Choiced);
    // Moving the chip's object is not enough: the slot's entry must be emptied too, or the same
    // chip would count as lying in two places.
    EXPECT_EQ(game->Answers()[static_cast<size_t>(home)], nullptr);

    // Hovering over a filled blank does not highlight it.
    world.Blank(0)->PlayNormalEffect(0);
    {
        // The highlight was reset just above, so a true flag could come only from this hover. The
        // release outside every place then ends the drag before the next step begins.
        auto from = world.ui().CenterOf(world.ChipObject("hide"));
        world.ui().Press(from);
        world.ui().Move({from.x, from.y + 20});
        world.ui().Move(world.ui().CenterOf(blank0));
        EXPECT_FALSE(world.Blank(0)->IsHighlighted);
        world.ui().Release({10, 10});
        world.driver->Step();
    }

    // A slot chip onto a filled blank: the blank's chip goes back to the slot the new one left.
    const int openSlot = world.SlotOf("open");
    // "closed" does not return to its first slot: it takes the one "open" has just left, and its
    // first slot stays empty.
    ASSERT_TRUE(world.Drag("open", blank0));
    EXPECT_EQ(world.WordIn(blank0), "open");
    EXPECT_EQ(world.WordIn(world.Slot(openSlot)), "closed");
    EXPECT_EQ(closed->AnswerState, BlankAnswerState::Normal);
    EXPECT_EQ(game->Answers()[static_cast<size_t>(openSlot)], closed);

    // Blank to blank, both filled: the chips trade places.
    ASSERT_TRUE(world.Drag("suggest", blank1));
    // "suggest" came into the second blank from a slot one line earlier. Dropped on the first
    // blank, it sends "open" across to the second, so no slot takes part in this trade.
    ASSERT_TRUE(world.Drag("suggest", blank0));
    EXPECT_EQ(world.WordIn(blank0), "suggest");
    EXPECT_EQ(world.WordIn(blank1), "open");
    EXPECT_EQ(world.Chip("open")->AnswerState, BlankAnswerState::Choiced);

    // A placed chip onto a filled slot: the slot's chip goes into the blank it left.
    const int hideSlot = world.SlotOf("hide");
    ASSERT_TRUE(world.Drag("open", world.Slot(hideSlot)));
    EXPECT_EQ(world.WordIn(world.Slot(hideSlot)), "open");
    EXPECT_EQ(world.WordIn(blank1), "hide");
    EXPECT_EQ(world.Chip("hide")->AnswerState, BlankAnswerState::Choiced);
    EXPECT_EQ(world.Chip("open")->AnswerState, BlankAnswerState::Normal);
    EXPECT_EQ(game->Answers()[static_cast<size_t>(hideSlot)], world.Chip("open"));

    // Slot to slot: the source entry is cleared, and a filled target sends its chip back.
    const int closedNow = world.SlotOf("closed");
    // "open" lies in the target slot after the last step, so it must move to the slot "closed"
    // came from, and no blank is touched.
    ASSERT_TRUE(world.Drag("closed", world.Slot(hideSlot)));
    EXPECT_EQ(world.WordIn(world.Slot(hideSlot)), "closed");
    EXPECT_EQ(world.WordIn(world.Slot(closedNow)), "open");
    int chips = 0;
    // Slots hold "closed" and "open", blanks hold "suggest" and "hide". An entry left behind by a
    // move would raise the count above two, and a lost chip would lower it.
    for (auto* chip : game->Answers())
        chips += chip ? 1 : 0;
    EXPECT_EQ(chips, 2) << "two chips in slots, two in blanks, each kept once";
}

TEST(FillBlankGame, SubmitWaitsTwoFramesForTheLastBlankAndJudgesEachBlank)
{
    // Seeded before the world is made, so the random draws made while the game is set up repeat
    // from run to run.
    engine::Random::InitState(5);
    FillWorld world{json::array({Question("q1", "A {0} greeting, an {1} question, a {2} close.",
                                          {"warm", "open", "clear"}, {"cold"}, "Three steps"),
                                 TwoBlanks()})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Sentence"), "A :f: greeting, an :f: question, a :f: close.");
    EXPECT_FALSE(world.SubmitEnabled());
    ASSERT_TRUE(world.Drag("warm", world.Blank(0)->gameObject()));
    // "cold" is the wrong word here, since "open" belongs in the second blank. It still fills the
    // blank, as Submit depends on filled blanks and not on right ones.
    ASSERT_TRUE(world.Drag("cold", world.Blank(1)->gameObject()));
    EXPECT_FALSE(world.SubmitEnabled()) << "a blank is still empty";
    // The last blank: the state follows two frames after the frame of the drop.
    auto* clear = world.ChipObject("clear");
    // Uses the UI driver directly, because the world's own Drag steps a frame after the drop. That
    // extra frame would spoil the count: off at the drop, off after one step, on after the second.
    world.ui().Drag(clear, world.Blank(2)->gameObject());
    EXPECT_FALSE(world.SubmitEnabled());
    world.driver->Step();
    EXPECT_FALSE(world.SubmitEnabled());
    world.driver->Step();
    EXPECT_TRUE(world.SubmitEnabled());

    ASSERT_TRUE(world.Tap("Submit"));
    // "warm" and "clear" are right and "cold" is wrong, which makes 2. Score() adds up blanks,
    // while the raw score is 0 or 1 for a whole question.
    EXPECT_EQ(game->Score(), 2) << "two of three blanks right";
    ASSERT_EQ(game->GameScores().size(), 1u);
    EXPECT_EQ(game->GameScores()[0].RawScore, 0) << "a question counts only with every blank right";
    world.driver->Advance(0.45);
    EXPECT_EQ(game->QuestionIndex(), 0) << "the sentence stays half a second";
    // Together 0.45 + 0.1 = 0.55 s since the tap, just past the half second. The extra frames give
    // the next question time to be built.
    world.driver->Advance(0.1);
    world.driver->Steps(3);
    ASSERT_EQ(game->QuestionIndex(), 1);
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Sentence"), "Ask :f: questions before you :f: a product.");
    // Each of the two questions has four words, so chips left over from the first would show here
    // as a count above four.
    EXPECT_EQ(engine::FindObjectsOfType<FillInTheBlankAnswerView>().size(), 4u)
        << "the last question's chips are gone";

    ASSERT_TRUE(world.Drag("open", world.Blank(0)->gameObject()));
    ASSERT_TRUE(world.Drag("suggest", world.Blank(1)->gameObject()));
    world.driver->Steps(2);
    ASSERT_TRUE(world.Tap("Submit"));
    // The running total goes on over the questions: 2 blanks from the first and 2 from this one.
    EXPECT_EQ(game->Score(), 4);
    world.driver->Advance(0.6);
    world.driver->Steps(3);
    world.driver->Advance(0.8);
    ASSERT_TRUE(world.RunUntil([&] { return world.Showing(MinigameTags::GameFeedbackTag); }, 2));

    auto* result = engine::FindObjectOfType<FeedbackPresenter>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->_scorePercentage->text(), "50%") << "one question of two with every blank right";
    // One unit on the screen: the score beside the percentage counts questions, not blanks (4).
    EXPECT_EQ(world.TextAt("Canvas/GamePlay/Score/ScoreNumber"), "1");
    EXPECT_EQ(world.TextAt("Canvas/GameFeedback/Totals/RightCount"), "1");
    EXPECT_EQ(world.TextAt("Canvas/GameFeedback/Totals/WrongCount"), "1");
    FeedbackItem* wrong = nullptr;
    // Only a row for a wrong answer has the correct-answer text, so that field picks out the row
    // for q1.
    for (auto* item : engine::FindObjectsOfType<FeedbackItem>())
        if (item->_correctAnswer)
            wrong = item;
    ASSERT_NE(wrong, nullptr);
    EXPECT_EQ(wrong->_gameContent->text(), "THREE STEPS");
    // The player's own words are put into the sentence unchanged, so "an cold" is expected. The
    // correct line is searched for the sentence, as it may hold other text around it.
    EXPECT_EQ(wrong->_userSelection->text(), "A warm greeting, an cold question, a clear close.");
    EXPECT_NE(wrong->_correctAnswer->text().find("A warm greeting, an open question, a clear close."),
              std::string::npos);

    ASSERT_TRUE(world.Posted(2));
    auto scores = world.Scores();
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0]["GameContentfulId"], "q1");
    EXPECT_EQ(scores[0]["RawScore"], 0);
    EXPECT_EQ(scores[1]["RawScore"], 1);
    // The percentage belongs to the whole game and is the same on both records, 1 of 2 = 50,
    // though their raw scores are 0 and 1. The maximum is 1 even for the question with three
    // blanks.
    for (auto& score : scores) {
        EXPECT_EQ(score["MaxPossibleRawScore"], 1);
        EXPECT_EQ(score["CompletedAsPercent"], 50);
    }
}

TEST(FillBlankGame, QuestionsWhoseBlanksDoNotMatchTheirAnswersAreSkipped)
{
    // x1 has no blank, and x2 has one blank for two answers. x3 has seven of each, so its counts
    // agree, but that is more than the six slots. Only "ok" can be played.
    FillWorld world{json::array(
        {Question("x1", "No blank here.", {}, {"a"}), Question("x2", "One {0} blank.", {"a", "b"}, {}),
         Question("x3", "{0}{1}{2}{3}{4}{5}{6}", {"a", "b", "c", "d", "e", "f", "g"}, {}),
         Question("ok", "The {0} one.", {"right"}, {"w1", "w2", "w3", "w4", "w5", "w6"})})};
    ASSERT_TRUE(world.Play());
    auto* game = world.Game();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->Model()->questionAnswers.size(), 1u);
    EXPECT_EQ(game->MaxRawScore(), 1);
    EXPECT_NE(world.Chip("right"), nullptr) << "the right word always has a chip";
    // One right and six wrong words make seven for six slots, so one wrong word has to be left
    // out.
    EXPECT_EQ(engine::FindObjectsOfType<FillInTheBlankAnswerView>().size(), 6u) << "one chip per slot";
}
