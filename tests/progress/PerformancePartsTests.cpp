/*
 * Tests the pieces of the performance screen one at a time, each on a small object tree built by
 * hand instead of a loaded scene. A test creates the objects, assigns the presenter's references,
 * feeds it data and reads back texts, colours, fill amounts and active flags. Where something
 * moves, the driver advances the engine's time, so no test waits in real time. The thresholds are
 * probed on both sides of each limit, and pure calculations are called as static functions without
 * any objects.
 */
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/testing/TestDevice.h"
#include "progress/badges/BadgesDetailPresenter.h"
#include "progress/performance/CurveGraph.h"
#include "progress/performance/PerformanceCategoryScoreItemPresenterV3.h"
#include "progress/performance/PerformanceDayOfWeekStatusPresenterV2.h"
#include "progress/performance/PerformanceGraphBarPresenterV2.h"
#include "progress/performance/PerformanceOverallScorePopupPresenterV3.h"
#include "progress/performance/PerformanceOverallScorePresenterV3.h"
#include "progress/performance/PerformancePresenterV3.h"
#include "progress/performance/PerformanceSkillScoreItemPresenterV3.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using Band = PerformanceOverallScorePresenterV3::Band;

// The device is declared before the driver, so it is built first and destroyed last, and the
// driver has it for its whole life.
struct PerformanceParts : ::testing::Test {
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver{{}, 0.05};

    // Without a parent the object becomes a root of its own. Label and Bar go through here too, so
    // whatever they create can be placed like any other interface element.
    static GameObject* Rect(const std::string& name, GameObject* parent = nullptr)
    {
        return GameObject::CreateWith<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
    }
    static engine::Text* Label(const std::string& name, GameObject* parent)
    {
        return Rect(name, parent)->AddComponent<engine::Text>();
    }
    static engine::Image* Bar(const std::string& name, GameObject* parent)
    {
        return Rect(name, parent)->AddComponent<engine::Image>();
    }
};

TEST_F(PerformanceParts, RowsColourByProficiencyAndListSkillsHighestFirst)
{
    auto* root = Rect("Row");
    // The row stays inactive while its references are assigned and is switched on afterwards, so
    // it never becomes active with half of them missing. The day slot and the dial below are built
    // the same way.
    root->SetActive(false);
    auto* row = root->AddComponent<PerformanceCategoryScoreItemPresenterV3>();
    row->_categoryName = Label("Name", root);
    row->_score = Label("Score", root);
    row->_maxPossibleScore = Label("Max", root);
    row->_skillsParent = Rect("Skills", root)->GetComponent<engine::RectTransform>();
    // The template is a function that builds a fresh skill row under the parent it is given, so
    // every skill gets its own labels and none are shared between rows.
    row->_skillItemTemplate = engine::Prefab([](engine::Transform* parent) {
        auto* go = Rect("Skill", parent->gameObject());
        auto* skill = go->AddComponent<PerformanceSkillScoreItemPresenterV3>();
        skill->_skillName = Label("SkillName", go);
        skill->_skillScore = Label("SkillScore", go);
        return go;
    });
    root->SetActive(true);

    struct Case {
        float proficiency;
        engine::Color expected;
    };
    // Both limits belong to the better colour: 80 is high and 79.9 medium, 60 is medium and 59.99
    // low.
    for (const Case& c : {Case{80, row->_highScoreColor}, Case{79.9f, row->_medScoreColor},
                          Case{60, row->_medScoreColor}, Case{59.99f, row->_lowScoreColor}}) {
        PerformanceCategoryV3 category;
        category.Name = "Opening";
        category.Score = 95; // a high score with a low proficiency is still coloured by the proficiency
        category.MaxPossibleScore = 100;
        category.Proficiency = c.proficiency;
        row->Construct(category);
        EXPECT_EQ(row->_score->color(), c.expected) << c.proficiency;
        EXPECT_EQ(row->_score->text(), "95");
        EXPECT_EQ(row->_maxPossibleScore->text(), "100");
    }

    PerformanceCategoryV3 category;
    // The entries come in neither rising nor falling order, so the list has to be sorted to pass.
    // The last number of each is what picks its colour: 85 gives high, 65 medium and 50 low.
    category.PerformanceItems = {{"Five", 5, 10, 50}, {"Twelve", 12, 20, 85}, {"Seven", 7, 10, 65}};
    // Starts the list from empty, since the children are counted and read by index below. Counting
    // down matters: each child is gone at once, and going upwards the rest would move down and
    // every second one would be skipped.
    for (int i = row->_skillsParent->childCount() - 1; i >= 0; --i)
        engine::DestroyImmediate(row->_skillsParent->GetChild(i)->gameObject());
    row->Construct(category);
    std::vector<std::string> names;
    std::vector<engine::Color> colours;
    for (int i = 0; i < row->_skillsParent->childCount(); ++i) {
        auto* skill = row->_skillsParent->GetChild(i)
                          ->gameObject()
                          ->GetComponent<PerformanceSkillScoreItemPresenterV3>();
        names.push_back(skill->_skillName->text() + " " + skill->_skillScore->text());
        colours.push_back(skill->_skillScore->color());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Twelve 12", "Seven 7", "Five 5"}));
    auto* skill =
        row->_skillsParent->GetChild(0)->gameObject()->GetComponent<PerformanceSkillScoreItemPresenterV3>();
    // The expected colours come from a created skill row, not from the category row, because each
    // skill presenter carries its own three colours.
    EXPECT_EQ(colours, (std::vector<engine::Color>{skill->_highScoreColor, skill->_medScoreColor,
                                                   skill->_lowScoreColor}));
}

TEST_F(PerformanceParts, ADaySlotShowsOneLookAndTodayWins)
{
    auto* root = Rect("Day");
    root->SetActive(false);
    // The slot gets no references from the test; these three named children are all it has to show
    // its looks with.
    for (const char* name : {"Played", "NotPlayed", "CurrentDay"})
        Rect(name, root);
    auto* slot = root->AddComponent<PerformanceDayOfWeekStatusPresenterV2>();
    root->SetActive(true);
    // Filled before its first frame, a slot keeps what it was told.
    slot->OnToday();
    // The first frame must not reset the slot to its default look.
    driver.Step();
    EXPECT_EQ(slot->CurrentLook(), PerformanceDayOfWeekStatusPresenterV2::Look::Today);
    slot->OnNotPlayedYet();
    using Look = PerformanceDayOfWeekStatusPresenterV2::Look;
    // Joins the names of all active children, so two looks shown at once would read
    // "PlayedNotPlayed" and fail the comparison, as would none.
    auto shown = [&] {
        std::string on;
        for (const char* name : {"Played", "NotPlayed", "CurrentDay"})
            if (root->transform()->Find(name)->gameObject()->activeSelf())
                on += name;
        return on;
    };
    EXPECT_EQ(shown(), "NotPlayed") << "not played from the start";
    struct Case {
        bool today;
        int status;
        Look before, after;
    };
    // Status 1 gives played, while 0 and 2 both give not played. Status 5 changes nothing, which
    // is why its row expects the look it started from. When the day is today the status no longer
    // matters, not even 5.
    for (const Case& c :
         {Case{false, 1, Look::NotPlayed, Look::Played}, Case{false, 0, Look::Played, Look::NotPlayed},
          Case{false, 2, Look::Played, Look::NotPlayed}, Case{true, 1, Look::NotPlayed, Look::Today},
          Case{true, 0, Look::Played, Look::Today}, Case{false, 5, Look::Played, Look::Played},
          Case{true, 5, Look::Played, Look::Today}}) {
        // Each row first puts the slot into a look other than the expected one, except where no
        // change is the point. Otherwise a call that did nothing could pass. It also replaces the
        // Today look that the row before may have left.
        if (c.before == Look::Played)
            slot->OnHasPlayed();
        else
            slot->OnNotPlayedYet();
        slot->OnChangeStatus(c.today, static_cast<ActivityStatus>(c.status));
        EXPECT_EQ(slot->CurrentLook(), c.after) << c.today << " " << c.status;
    }
    slot->OnToday();
    EXPECT_EQ(shown(), "CurrentDay");
}

TEST_F(PerformanceParts, TheColourScaleAndTheBarFillFromEmpty)
{
    // A rank is the lowest score of its colour and includes the limit itself: 39.9 is still red,
    // and 40 is already orange.
    CurveGraph scale;
    scale.OrangeRank = 40;
    scale.YellowRank = 60;
    scale.GreenRank = 80;
    EXPECT_EQ(scale.OnGetGraphColor(39.9f), scale.RedColor);
    EXPECT_EQ(scale.OnGetGraphColor(40), scale.OrangeColor);
    EXPECT_EQ(scale.OnGetGraphColor(60), scale.YellowColor);
    EXPECT_EQ(scale.OnGetGraphColor(80), scale.GreenColor);

    auto* root = Rect("Bar");
    auto* bar = root->AddComponent<PerformanceGraphBarPresenterV2>();
    bar->_graphInfo = scale;
    bar->_score = Label("Score", root);
    bar->_colorBar = Bar("Colour", root);
    bar->_graphBar = Bar("Fill", root);
    // The bar starts out fuller than its target. If the animation ran from this value, the first
    // step would still be above 0.75; only a bar reset to empty can be below it.
    bar->_graphBar->SetFillAmount(0.9f);
    bar->Animate(75, false);
    EXPECT_EQ(bar->_score->text(), "75");
    EXPECT_EQ(bar->_colorBar->color(), scale.YellowColor);
    driver.Step();
    EXPECT_LT(bar->_graphBar->fillAmount(), 0.75f) << "animated from empty";
    // The whole fill is over within this time, so the value is compared as final and not as
    // somewhere on the way.
    driver.Advance(0.3);
    EXPECT_FLOAT_EQ(bar->_graphBar->fillAmount(), 0.75f);
    // With the second argument true the bar jumps to its value: it is read in the next line with
    // no frame in between, and it goes down from 0.75 as readily as up.
    bar->Animate(30, true);
    EXPECT_FLOAT_EQ(bar->_graphBar->fillAmount(), 0.3f);
}

TEST_F(PerformanceParts, TheDialsMaximumBandsAndArrowPlaces)
{
    // Up to 9999 the number is written out. From 10000 it is divided by 1000 and keeps only the
    // decimals it needs, so 10000 gives "10K" and 12345 gives "12.345K".
    EXPECT_EQ(PerformanceOverallScorePresenterV3::MaxScoreText(9999), "9999");
    EXPECT_EQ(PerformanceOverallScorePresenterV3::MaxScoreText(10000), "10K");
    EXPECT_EQ(PerformanceOverallScorePresenterV3::MaxScoreText(12345), "12.345K");
    struct BandCase {
        int32_t score;
        int64_t attempted;
        Band band;
    };
    // The band comes from the score's share of the attempted maximum, with 80 and 60 percent
    // belonging to the better band. An attempted maximum of zero is accepted too: no score is low,
    // and any points, as in 5 of 0, are high.
    for (const BandCase& c :
         {BandCase{80, 100, Band::High}, BandCase{79, 100, Band::Medium}, BandCase{60, 100, Band::Medium},
          BandCase{59, 100, Band::Low}, BandCase{0, 0, Band::Low}, BandCase{5, 0, Band::High}})
        EXPECT_EQ(PerformanceOverallScorePresenterV3::BandOf(c.score, c.attempted), c.band)
            << c.score << "/" << c.attempted;

    auto* root = Rect("Dial");
    root->SetActive(false);
    auto* dial = root->AddComponent<PerformanceOverallScorePresenterV3>();
    dial->_overallScoreGraph = Bar("Score", root);
    dial->_maxPossibleScoreAttempedScoreGraph = Bar("Attempted", root);
    dial->_overallScoreText = Label("ScoreText", root);
    dial->_maxPossibleScoreText = Label("Max", root);
    auto* origin = Rect("Origin", root);
    dial->_attemptedArrowOrigin = origin->transform();
    auto* tip = Rect("Tip", origin);
    // The tip lies 100 units to the left of its origin, so turning the origin swings it along a
    // half circle: left at 0, up at a half, right at 1.
    tip->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-100, 0});
    dial->_attemptedArrow = tip->transform();
    auto* label = Rect("Label", root);
    dial->_attemptedTextLabel = label->GetComponent<engine::RectTransform>();
    dial->_lineImage = Bar("Line", root);
    auto* left = Rect("Left", root);
    // The two anchors are the fixed places the label takes when the arrow is close to either end
    // of the dial.
    left->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-400, 10});
    auto* right = Rect("Right", root);
    right->GetComponent<engine::RectTransform>()->SetAnchoredPosition({400, 10});
    dial->_attemptedAnchorLeft = left->GetComponent<engine::RectTransform>();
    dial->_attemptedAnchorRight = right->GetComponent<engine::RectTransform>();
    // A flat curve, so the label's distance does not vary with the arrow's position and the
    // expected places stay simple.
    dial->_orbitAttemptedText = engine::AnimationCurve::Constant(0, 1, 1);
    // All three messages start hidden, so the one found active later must have been switched on by
    // the dial.
    for (const char* name : {"Low", "Med", "High"})
        Label(name, root)->gameObject()->SetActive(false);
    dial->_YouCanDoBetter = root->transform()->Find("Low")->gameObject()->GetComponent<engine::Text>();
    dial->_NeedSomeWork = root->transform()->Find("Med")->gameObject()->GetComponent<engine::Text>();
    dial->_KeepUpTheGoodWork = root->transform()->Find("High")->gameObject()->GetComponent<engine::Text>();
    root->SetActive(true);

    PerformanceOverallV3 overall;
    // Two different ratios come from these numbers. The graph fills to 140 of 600, about 0.23,
    // while the colour and message go by 140 of the 200 attempted, which is 70 percent and so
    // medium.
    overall.OverallScore = 140;
    overall.MaxPossibleAttemptedScore = 200;
    overall.MaxPossibleScore = 600;
    dial->Construct(overall, false);
    EXPECT_EQ(dial->_overallScoreText->text(), "140 <size=60><b>points</b></size>");
    EXPECT_EQ(dial->_maxPossibleScoreText->text(), "600");
    EXPECT_FLOAT_EQ(dial->_overallScoreGraph->fillAmount(), 140.0f / 600);
    EXPECT_TRUE(dial->_NeedSomeWork->gameObject()->activeSelf()) << "70 % of the attempted";
    EXPECT_EQ(dial->_overallScoreGraph->color(), dial->medValue);
    EXPECT_EQ(dial->_maxPossibleScoreAttempedScoreGraph->color(), dial->medValueAttempted);

    struct ArrowCase {
        float p;
        bool labelShown, lineOn;
        float lineFill;
        const char* place;
    };
    // A fill of -1 means that the line is not checked in that row. The label is hidden at both
    // extremes, follows the arrow in the middle and moves to an anchor near the ends, where the
    // line is switched on to join the two.
    for (const ArrowCase& c :
         {ArrowCase{0, false, false, -1, ""}, ArrowCase{1, false, false, -1, ""},
          ArrowCase{0.5f, true, false, -1, "arrow"}, ArrowCase{0.9f, true, true, 1.0f / 3, "right"},
          ArrowCase{0.1f, true, true, 1.0f / 3, "left"}}) {
        dial->CoordinatingArrow2(c.p);
        // The turn is clockwise, which is read back as 360 minus the angle: 0.5 gives 270 and 0.9
        // gives 198. Zero needs its own branch because no turn reads as 0, not 360.
        EXPECT_NEAR(origin->transform()->localRotation().eulerAngles().z, c.p == 0 ? 0 : 360 - c.p * 180,
                    0.01f)
            << c.p;
        EXPECT_EQ(label->activeSelf(), c.labelShown) << c.p;
        EXPECT_EQ(dial->_lineImage->enabled(), c.lineOn) << c.p;
        if (c.lineFill >= 0) {
            EXPECT_NEAR(dial->_lineImage->fillAmount(), c.lineFill, 1e-4f) << c.p;
        }
        const engine::Vector3 at = label->transform()->position();
        if (std::string(c.place) == "right") {
            EXPECT_EQ(at, right->transform()->position()) << c.p;
        }
        if (std::string(c.place) == "left") {
            EXPECT_EQ(at, left->transform()->position()) << c.p;
        }
        if (std::string(c.place) == "arrow") {
            // Only the height is compared here: the label floats above or below the tip by the
            // presenter's own offset.
            EXPECT_NEAR(at.y, tip->transform()->position().y + dial->_deltaYAttemptTextAndAttemptArrow,
                        0.01f);
        }
    }

    // Animated to new data: a second later the dial shows it, without the arrow jumping the long way.
    PerformanceOverallV3 higher = overall;
    // 180 of the 200 attempted is 90 percent and turns the dial to the high colour; 180 of 600
    // gives the fill of 0.3.
    higher.OverallScore = 180;
    dial->OnChartProgressing(higher);
    driver.Advance(1.1);
    EXPECT_EQ(dial->_overallScoreText->text(), "180 <size=60><b>points</b></size>");
    EXPECT_FLOAT_EQ(dial->_overallScoreGraph->fillAmount(), 0.3f);
    EXPECT_EQ(dial->_overallScoreGraph->color(), dial->highValue);
    EXPECT_EQ(dial->PerformanceOverall()->OverallScore, 140) << "the animation changes only the graphics";
}

TEST_F(PerformanceParts, TheSheenThresholdsRoundingAndMinutes)
{
    struct Case {
        float before, after;
        bool sheen;
    };
    // From below 60 the new score has to pass 60, so 59 to 61 earns the sheen and 50 to 60 does
    // not. From above 60 it is earned at 80, and no rise is needed, as 85 to 85 shows. A start at
    // exactly 60 belongs to neither group and earns nothing even at 100.
    for (const Case& c : {Case{59, 61, true}, Case{60, 100, false}, Case{61, 80, true}, Case{85, 85, true},
                          Case{50, 60, false}})
        EXPECT_EQ(PerformanceOverallScorePopupPresenterV3::EarnsSheen(c.before, c.after), c.sheen)
            << c.before << " to " << c.after;
    // A half goes up; rounding halves to the even number would give 72 here.
    EXPECT_EQ(PerformancePresenterV3::RoundPercent(72.5f), 73);
    EXPECT_EQ(PerformancePresenterV3::RoundPercent(72.49f), 72);
    EXPECT_EQ(PerformancePresenterV3::RoundPercent(0.4f), 0);
    // Seconds become minutes rounded up, so one second past a full minute already shows 2, while
    // zero stays 0.
    EXPECT_EQ(PerformancePresenterV3::ToMinuteString(0), "0");
    EXPECT_EQ(PerformancePresenterV3::ToMinuteString(60), "1");
    EXPECT_EQ(PerformancePresenterV3::ToMinuteString(61), "2");
}

TEST_F(PerformanceParts, TheOldBadgePopupDimsALockedBadgeAndSaysWhenItWasWon)
{
    auto* root = Rect("Popup");
    auto* popup = root->AddComponent<BadgesDetailPresenter>();
    popup->_badgeDetailTitle = Label("Title", root);
    popup->_badgeTitleOnCenter = Label("Centre", root);
    popup->_badgeDescription = Label("Description", root);
    popup->_time = Label("Time", root);
    popup->_icon = Bar("Icon", root);
    popup->_transparentImage = Rect("Cover", root);
    auto* source = Bar("Source", root);
    // A locked badge has no date. The missing date becomes "Not complete", the icon fades to 0.35
    // and the cover is switched on.
    popup->Construct("Steady", source, "Play every day", std::nullopt, false);
    EXPECT_EQ(popup->_time->text(), "Not complete");
    EXPECT_FLOAT_EQ(popup->_icon->color().a, 0.35f);
    EXPECT_TRUE(popup->_transparentImage->activeSelf());
    EXPECT_EQ(popup->_badgeTitleOnCenter->text(), "Steady");
    // The same popup is filled a second time, so it has to undo the locked look: full opacity
    // again and the cover off. Without that, a won badge opened after a locked one would stay
    // dimmed.
    popup->Construct("Steady", source, "Play every day", platform::DateTime::FromParts(2021, 3, 9), true);
    EXPECT_EQ(popup->_time->text(), "Tuesday, March 9, 2021");
    EXPECT_FLOAT_EQ(popup->_icon->color().a, 1.0f);
    EXPECT_FALSE(popup->_transparentImage->activeSelf());
}

} // namespace
