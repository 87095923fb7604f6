/*
 * Creates the performance screen's object tree in code and hands the widgets to the presenters
 * that drive them. Build finds the navigation's "Performance" panel, closes it, has BuildScreen
 * fill it, then adds an alert mark to the navigation bar's button. BuildScreen composes two
 * full-size pages, popups and a cover from the small helpers above it, and gives the presenter row
 * templates instead of finished category rows. The screen, dials, day slots and template rows are
 * switched off while their fields are set and switched on last, so a presenter first becomes
 * active with its references in place.
 */
#include "scenes/PerformancePanels.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progress/badges/BadgePerformancePresenter.h"
#include "progress/performance/PerformanceAlertPresenterV3.h"
#include "progress/performance/PerformanceCategoryScoreItemPresenterV3.h"
#include "progress/performance/PerformanceDayOfWeekStatusPresenterV2.h"
#include "progress/performance/PerformanceOverallScorePresenterV3.h"
#include "progress/performance/PerformancePlayTodayGameAlertPresenterV3.h"
#include "progress/performance/PerformancePresenterV3.h"
#include "progress/performance/PerformanceSkillScoreItemPresenterV3.h"
#include "scenes/BadgePanels.h"
#include "services/navigation/NavigationController.h"
#include "services/ui/UiLayout.h"
#include "services/ui/widgets/SiblingOcclusion.h"

using engine::GameObject;
using engine::Transform;

namespace {

constexpr engine::Vector2 kRowSize{1000, 60};

// The default size suits one line of text. Callers pass a size where the content needs another
// height, as the week row does with 100 and the dial's arcs with 40.
GameObject* Row(const std::string& name, GameObject* parent, engine::Vector2 size = kRowSize)
{
    auto* row = UiLayout::Sized(name, parent, size);
    UiLayout::Row(row);
    return row;
}

GameObject* GrowingColumn(const std::string& name, GameObject* parent)
{
    // The height starts at 0 because the fitter supplies it from the children. A category row with
    // its 60 high header and three 50 high skill rows therefore asks for at least 210, and the
    // column follows when rows are added later.
    auto* go = UiLayout::Sized(name, parent, {1080, 0});
    UiLayout::Column(go);
    go->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    return go;
}

// An object that names the look it stands for, so the screen text shows it.
GameObject* Look(const std::string& name, GameObject* parent, const std::string& text)
{
    auto* go = UiLayout::Sized(name, parent, {120, 40});
    UiLayout::AddText("Look", go, text, {120, 40});
    return go;
}

// Returns a template, not a row: the function inside runs for each instance and builds a new
// object. The name and score texts start empty, and their widths, 700 and 200, fit within the 1000
// of the row.
engine::Prefab SkillRow()
{
    return engine::Prefab([](Transform* parent) {
        // A template may be instantiated without a parent, so a null transform becomes a null
        // parent object and is not dereferenced.
        auto* root = UiLayout::Sized("SkillRow", parent ? parent->gameObject() : nullptr, {1000, 50});
        root->SetActive(false);
        UiLayout::Row(root);
        auto* row = root->AddComponent<PerformanceSkillScoreItemPresenterV3>();
        row->_skillName = UiLayout::AddText("SkillName", root, "", {700, 50});
        row->_skillScore = UiLayout::AddText("SkillScore", root, "", {200, 50});
        root->SetActive(true);
        return root;
    });
}

// Templates nest here: each category row carries its own skill template and its own Skills column
// to hold the rows made from it. Both columns grow with their content, so adding a skill lengthens
// the inner column and, through it, the whole category row.
engine::Prefab CategoryRow()
{
    return engine::Prefab([](Transform* parent) {
        auto* root = GrowingColumn("CategoryRow", parent ? parent->gameObject() : nullptr);
        root->SetActive(false);
        auto* row = root->AddComponent<PerformanceCategoryScoreItemPresenterV3>();
        // The four header texts are 600, 150, 30 and 150 wide, 930 in all, which leaves 70 of the
        // row's 1000 for spacing. Widening one of them has to stay within that.
        auto* header = Row("Header", root);
        row->_categoryName = UiLayout::AddText("CategoryName", header, "", {600, 60});
        row->_score = UiLayout::AddText("Score", header, "", {150, 60});
        UiLayout::AddText("Of", header, "/", {30, 60});
        row->_maxPossibleScore = UiLayout::AddText("MaxPossibleScore", header, "", {150, 60});
        row->_skillsParent = UiLayout::Rect(GrowingColumn("Skills", root));
        row->_skillItemTemplate = SkillRow();
        root->SetActive(true);
        return root;
    });
}

// The dial: two arcs, the arrow with its label and hint line, the score, the maximum and the comments.
PerformanceOverallScorePresenterV3* Dial(const std::string& name, GameObject* parent)
{
    auto* root = UiLayout::Sized(name, parent, {1000, 360});
    root->SetActive(false);
    auto* dial = root->AddComponent<PerformanceOverallScorePresenterV3>();
    auto* animator = root->AddComponent<engine::Animator>();
    // The animator is created in code, so the triggers are declared here by hand. Code that fires
    // them has to use exactly these names.
    for (const char* trigger : {"trigBounce", "trigHide"})
        animator->AddParameter(trigger, engine::Animator::ParameterType::Trigger);
    auto* arcs = Row("Arcs", root, {1000, 40});
    dial->_overallScoreGraph = UiLayout::AddBar("ScoreArc", arcs);
    dial->_maxPossibleScoreAttempedScoreGraph = UiLayout::AddBar("AttemptedArc", arcs);
    auto* scores = Row("Scores", root, {1000, 80});
    dial->_overallScoreText =
        UiLayout::AddLocalizedText("OverallScore", scores, "performance_points", "points", false);
    // Lets the score string carry markup, for example to size the number and the unit differently;
    // otherwise the tags would appear as plain characters.
    dial->_overallScoreText->SetSupportRichText(true);
    UiLayout::AddLocalizedText("MaxLabel", scores, "performance_max", "of", true);
    dial->_maxPossibleScoreText = UiLayout::AddText("MaxPossibleScore", scores, "", {160, 80});
    // The tip is a child of the origin, with its anchored position 300 units to the left. Rotating
    // the origin therefore swings the tip along an arc around it, and the tip's own position never
    // has to be computed. Parenting the tip to the dial instead would break that.
    auto* arrowOrigin = UiLayout::Sized("ArrowOrigin", root, {10, 10});
    dial->_attemptedArrowOrigin = arrowOrigin->transform();
    auto* tip = UiLayout::Sized("ArrowTip", arrowOrigin, {10, 10});
    UiLayout::Rect(tip)->SetAnchoredPosition({-300, 0});
    dial->_attemptedArrow = tip->transform();
    auto* label =
        UiLayout::AddLocalizedText("AttemptedLabel", root, "performance_attempted", "Attempted", true);
    dial->_attemptedTextLabel = UiLayout::Rect(label->gameObject());
    // The curve starts with a rise from 0 at time 0 to 1 at time 0.5. The key added next brings it
    // back to 0 at time 1, so the value goes out and returns; without that key the curve would end
    // at its peak.
    dial->_orbitAttemptedText = engine::AnimationCurve::EaseInOut(0, 0, 0.5f, 1);
    dial->_orbitAttemptedText.AddKey(1, 0);
    dial->_lineImage = UiLayout::AddBar("HintLine", root);
    // Both anchors are bare rects with no image: they only mark places for the presenter to read
    // and draw nothing themselves.
    dial->_attemptedAnchorLeft = UiLayout::Rect(UiLayout::Sized("AnchorLeft", root, {10, 10}));
    dial->_attemptedAnchorRight = UiLayout::Rect(UiLayout::Sized("AnchorRight", root, {10, 10}));
    auto* comments = Row("Comments", root);
    dial->_YouCanDoBetter = UiLayout::AddLocalizedText("YouCanDoBetter", comments, "performance_do_better",
                                                       "You can do better", true);
    dial->_NeedSomeWork = UiLayout::AddLocalizedText("NeedSomeWork", comments, "performance_some_work",
                                                     "Needs some work", true);
    dial->_KeepUpTheGoodWork = UiLayout::AddLocalizedText(
        "KeepUpTheGoodWork", comments, "performance_good_work", "Keep up the good work", true);
    // All three comments start hidden, so none of them shows until one is chosen and switched on.
    for (auto* comment :
         {dial->_YouCanDoBetter.Get(), dial->_NeedSomeWork.Get(), dial->_KeepUpTheGoodWork.Get()})
        comment->gameObject()->SetActive(false);
    root->SetActive(true);
    return dial;
}

// The key and text pairs go to the localised info line and button. The popup is returned still
// active and the callers keep only its root object, so showing and hiding it works on the whole
// popup.
GameObject* Popup(const std::string& name, GameObject* parent, const std::string& key,
                  const std::string& text, const std::string& buttonKey, const std::string& buttonText)
{
    auto* popup = UiLayout::Centred(name, parent, {0.5f, 0.5f}, {900, 400});
    UiLayout::Column(popup);
    popup->AddComponent<engine::Image>();
    UiLayout::AddLocalizedText("Info", popup, key, text, true);
    UiLayout::AddLocalizedButton("Button", popup, buttonKey, buttonText);
    return popup;
}

// Fills the panel from back to front: the pages, the two popups, the badge strip's detail and the
// cover. Objects made later under the same parent are drawn over earlier ones, so moving a block
// changes what hides what. As built, the overall page lies in front of the my-stats page.
PerformancePresenterV3* BuildScreen(GameObject* panel)
{
    auto* root = UiLayout::Stretched("PerformanceScreen", panel);
    root->SetActive(false);
    auto* screen = root->AddComponent<PerformancePresenterV3>();

    // The two pages share one place; the one drawn last is seen. Popups, the badge cards and the
    // cover lie over both.
    auto* pages = UiLayout::Stretched("Pages", root);

    // The my-stats page, scrolling.
    auto* myStats = UiLayout::Stretched("MyStatsView", pages);
    screen->_performanceMyStatsView = UiLayout::Rect(myStats);
    // The background keeps the other page from showing through when this one is in front. The
    // overall page gets one for the same reason.
    myStats->AddComponent<engine::Image>();
    // The band runs from 0.1 to 1 of the page's height, so the lowest tenth stays free of
    // scrolling content.
    auto* scroll = UiLayout::Band("MyStatsScroll", myStats, 0.1f, 1);
    auto* scrollRect = scroll->AddComponent<engine::ScrollRect>();
    scrollRect->SetHorizontal(false);
    auto* content = UiLayout::Sized("Content", scroll, {1080, 0});
    auto* contentRect = UiLayout::Rect(content);
    // Anchored along the whole top edge. The zero size delta replaces the 1080 width given above
    // with the scroll area's own width, and the pivot on the top edge keeps the top in place
    // whatever height the content has.
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({0, 0});
    UiLayout::Column(content);
    content->AddComponent<engine::ContentSizeFitter>();
    scrollRect->SetContent(contentRect);
    screen->_myStatsScroll = scrollRect;
    screen->_myStatsContent = contentRect;

    auto* rank = Row("Rank", content);
    UiLayout::AddLocalizedText("RankLabel", rank, "performance_rank", "Rank", true);
    screen->_rankNumber = UiLayout::AddText("RankNumber", rank, "", {120, 60});
    screen->_totalUserText =
        UiLayout::AddLocalizedText("TotalUsers", rank, "performance_total_users", "of {0} trainees", false);
    auto* ranking = Row("Ranking", content);
    screen->_topPercentageText =
        UiLayout::AddLocalizedText("TopPercentage", ranking, "performance_top", "Top", false);
    screen->_bottomPercentageText =
        UiLayout::AddLocalizedText("BottomPercentage", ranking, "performance_bottom", "Bottom", false);

    // The two completion rows share one shape: label, bar, value and average. They differ in the
    // average, which is a localised text here and a plain, initially empty one in the mission row.
    auto* overall = Row("OverallCompletion", content);
    UiLayout::AddLocalizedText("Label", overall, "performance_overall_completion", "Overall completion",
                               true);
    screen->_overallCompletionProgress = UiLayout::AddBar("OverallCompletionBar", overall);
    screen->_overallCompletionValue = UiLayout::AddText("OverallCompletionValue", overall, "", {100, 60});
    screen->_groupAverage = UiLayout::AddLocalizedText("GroupAverage", overall, "performance_group_average",
                                                       "Group average", false);
    auto* mission = Row("MissionCompletion", content);
    UiLayout::AddLocalizedText("Label", mission, "performance_mission_completion", "Mission completion",
                               true);
    screen->_missionCompletionProgress = UiLayout::AddBar("MissionCompletionBar", mission);
    screen->_missionCompletionValue = UiLayout::AddText("MissionCompletionValue", mission, "", {100, 60});
    screen->_missionGroupAverage = UiLayout::AddText("MissionGroupAverage", mission, "", {300, 60});

    // The overall page gets a second dial of its own further down. Each call creates separate
    // arcs, texts and an animator, so the two have no widgets in common and each must be given its
    // values.
    screen->_overallScorePresenter = Dial("OverallScore", content);
    auto* scoreButtons = Row("OverallScoreButtons", content);
    // The presenter holds lists of buttons for these actions, so another button for the same
    // action is added to the list and does not replace this one.
    screen->_overallScoreButtons.emplace_back(UiLayout::AddLocalizedButton(
        "OverallScoreButton", scoreButtons, "performance_see_overall", "See all skills"));
    screen->_overallScoreInfoButtons.emplace_back(UiLayout::AddLocalizedButton(
        "OverallScoreInfoButton", scoreButtons, "performance_about_score", "About the score"));
    auto* play = Row("Play", content);
    auto* today =
        UiLayout::AddLocalizedButton("PlayTodayButton", play, "performance_play_today", "Play today's game");
    screen->_playGameTodayButton = today;
    auto* todayMark = today->gameObject()->AddComponent<PerformancePlayTodayGameAlertPresenterV3>();
    // The mark is a child of the button, so it moves and disappears together with it.
    todayMark->_alertButton = Look("Alert", today->gameObject(), "!");
    screen->_increaseScoreButtons.emplace_back(UiLayout::AddLocalizedButton(
        "IncreaseScoreButton", play, "performance_increase_score", "Increase your score"));

    // The streak numbers get no field of their own. The presenter is handed only this row, so the
    // names and nesting of DayCount, BestValue and DayValue are what identifies them; keep both
    // when changing the layout.
    auto* activity = Row("Activity", content);
    screen->_activity = activity;
    UiLayout::AddLocalizedText("CurrentLabel", activity, "performance_current_streak", "Current streak",
                               true);
    UiLayout::AddText("DayCount", activity, "0", {80, 60});
    UiLayout::AddLocalizedText("BestLabel", activity, "performance_best_streak", "Best streak", true);
    auto* best = UiLayout::Sized("BestValue", activity, {80, 60});
    UiLayout::AddText("DayValue", best, "0", {80, 60});
    auto* week = Row("Week", content, {1000, 100});
    // The slots become children of the week row in this order, Sunday first, and are named after
    // the day: "Sun" gives an object called DaySun. The presenter receives only the row's
    // transform, so the order of the children matters.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (const char* day : kDays) {
        auto* slotObject = UiLayout::Sized(std::string("Day") + day, week, {140, 100});
        UiLayout::Column(slotObject);
        // The slot's presenter is added before its label and its three looks exist. Keeping the
        // slot off until they are made means that it does not become active half built. The looks
        // are told apart by their object names only.
        slotObject->SetActive(false);
        auto* slot = slotObject->AddComponent<PerformanceDayOfWeekStatusPresenterV2>();
        slot->_dayLabel = UiLayout::AddText("DayLabel", slotObject, day, {140, 40});
        Look("Played", slotObject, "played");
        Look("NotPlayed", slotObject, "not played");
        Look("CurrentDay", slotObject, "today");
        slotObject->SetActive(true);
    }
    screen->dayOfWeekRoot = week->transform();
    screen->_currentMinutesPlayedText = UiLayout::AddText("CurrentMinutes", content, "", {0, 0});
    screen->_bestMinutesPlayedText = UiLayout::AddText("BestMinutes", content, "", {0, 0});
    auto* strip = BadgePanels::BuildPerformanceStrip(content);
    screen->_performanceBadgePresenter = strip;
    // The badge strip shares the page's one ScrollRect with the screen, so both act on the same
    // scroll position.
    strip->_myStatsScroll = scrollRect;

    // The overall page: every category with its skills.
    auto* overallView = UiLayout::Stretched("OverallView", pages);
    screen->_performanceOverallView = UiLayout::Rect(overallView);
    overallView->AddComponent<engine::Image>();
    auto* overallHeader = UiLayout::Band("Header", overallView, 0.9f, 1);
    UiLayout::Row(overallHeader);
    screen->_overallScoreBackButton =
        UiLayout::AddLocalizedButton("BackButton", overallHeader, "performance_back", "Back");
    UiLayout::AddLocalizedText("Title", overallHeader, "performance_overall_title", "Overall score", true);
    // The body takes the lower nine tenths and the header the top tenth; they meet at 0.9 without
    // overlapping.
    auto* overallBody = UiLayout::Band("Body", overallView, 0, 0.9f);
    UiLayout::Column(overallBody);
    screen->_overallScoreCoverPresenter = Dial("OverallScoreCover", overallBody);
    screen->_overallScoreParent = UiLayout::Rect(GrowingColumn("Categories", overallBody));
    // Only the template is stored, so the Categories column stays empty until rows are
    // instantiated into it.
    screen->_categoryItemTemplate = CategoryRow();

    auto* locked = Popup("PerformanceLocked", root, "performance_locked",
                         "Play a game to see your performance.", "performance_go_training", "Go to training");
    screen->_performanceLockedPopup = locked;
    auto* info = Popup("OverallScoreInfo", root, "performance_score_info",
                       "Your overall score adds up the best score of every game you have played.",
                       "badge_got_it", "Got it");
    screen->_performanceOverallScoreInfoPopup = info;
    // The detail goes under the root and not into the scrolling content, so it lies over both
    // pages and does not scroll away. It needs the strip, which was made with the my-stats page.
    BadgePanels::AddPerformanceStripDetail(strip, root);
    // Made last under the root, so it covers pages, popups and badge detail alike. It is active as
    // built and has to be switched off before the screen can be seen.
    auto* cover = UiLayout::Stretched("PerformanceCover", root);
    cover->AddComponent<engine::Image>();
    screen->_performanceDumpBackground = cover;

    // Either page can be the one in front, so each is listed as the other's occluder. That needs
    // both objects, which is why it waits until here.
    myStats->AddComponent<SiblingOcclusion>()->_occluders.emplace_back(overallView);
    overallView->AddComponent<SiblingOcclusion>()->_occluders.emplace_back(myStats);
    // The panel above is still closed, so this only clears the root's own switch. The presenters
    // start their work when the panel is opened.
    root->SetActive(true);
    return screen;
}

} // namespace

// Gives callers elsewhere the same dial that the performance screen uses. Its object is already
// active on return, and its scores still have to be supplied.
PerformanceOverallScorePresenterV3* PerformancePanels::BuildDial(const std::string& name, GameObject* parent)
{
    return Dial(name, parent);
}

// Returns null when there is no navigation or no panel, and only the missing panel is logged. A
// missing navigation bar button is no failure: the screen is built and returned without the alert
// mark.
PerformancePresenterV3* PerformancePanels::Build(NavigationController* navigation)
{
    if (!navigation)
        return nullptr;
    GameObject* panel = nullptr;
    // The loop runs to the end, so if several entries carry the name, the last one decides.
    for (const auto& entry : navigation->panels)
        if (entry.panelName == "Performance")
            panel = entry.panelObject.Get();
    if (!panel) {
        engine::Debug::LogError("No panel object named Performance to build the performance screen in");
        return nullptr;
    }
    // Closed until the navigation opens it, so the screen fills only when shown.
    panel->SetActive(false);
    auto* screen = BuildScreen(panel);
    auto* image = navigation->performanceButtonImage.Get();
    // The navigation knows only the button's image, so the button is looked up from there towards
    // the root. Both the image and the button may be absent.
    if (auto* button = image ? image->GetComponentInParent<engine::Button>(true) : nullptr) {
        auto* mark = button->gameObject()->AddComponent<PerformanceAlertPresenterV3>();
        auto* alert = Look("PerformanceAlert", button->gameObject(), "!");
        // Starts hidden, so the bar shows no alert until the presenter switches it on.
        alert->SetActive(false);
        mark->_alertButton = alert;
    }
    return screen;
}
