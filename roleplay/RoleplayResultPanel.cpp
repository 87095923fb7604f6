/*
 * Builds the whole result screen in code and wires it into a RolePlayFeedbackPresenter, which is
 * returned for the caller to drive. Build lays out the badge, percentage, headlines, totals, list
 * and buttons from top to bottom, storing in the presenter each part that it must change later.
 * Rows are not created here: the presenter receives three templates, one per grade, that make a
 * row on demand. The score popup is optional and comes last, because it needs both the finished
 * presenter and the exit button.
 */
#include "roleplay/RoleplayResultPanel.h"

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "minigames/frame/FeedbackItem.h"
#include "progress/performance/PerformanceOverallScorePopupPresenterV3.h"
#include "progress/performance/PerformanceOverallScorePresenterV3.h"
#include "roleplay/RolePlayFeedbackPresenter.h"
#include "roleplay/SceneText.h"
#include "services/localization/LocalizedTextLabel.h"
#include "services/ui/UiLayout.h"
#include "services/ui/widgets/MultipliedGraphicFade.h"
#include "training/TrainingEditorData.h"

using engine::GameObject;
using engine::Vector2;

namespace {

// The colours of the rows' grade marks, which are the only visual difference between average and
// bad rows.
constexpr engine::Color kGood{0.30f, 0.69f, 0.31f, 1};
constexpr engine::Color kAverage{1.00f, 0.76f, 0.03f, 1};
constexpr engine::Color kBad{0.90f, 0.22f, 0.21f, 1};

// A fixed caption. The key goes to the localized text and also picks the starting wording, with
// the fallback at hand for it. The size is set on the area and again on the text inside it.
engine::Text* Label(GameObject* parent, const std::string& name, const std::string& key,
                    const std::string& fallback, Vector2 at, Vector2 size)
{
    auto* label = UiLayout::AddLocalizedText(name, UiLayout::Centred(name + "Area", parent, at, size), key,
                                             roleplay::SceneText(key, fallback), true);
    UiLayout::Rect(label->gameObject())->SetSizeDelta(size);
    return label;
}

// Created empty, for numbers and names that are known only when a result is shown.
engine::Text* Value(GameObject* parent, const std::string& name, Vector2 at, Vector2 size)
{
    auto* text = UiLayout::AddText(name, UiLayout::Centred(name + "Area", parent, at, size), {}, size);
    UiLayout::Rect(text->gameObject())->SetSizeDelta(size);
    return text;
}

// A result row: the grade's colour mark, then the answer's number, the trainee's answer, on
// average and bad rows the best answer, and the coaching remark, one under the other.
engine::Prefab RowTemplate(const std::string& name, const engine::Color& grade, bool best)
{
    // The builder runs long after RowTemplate has returned, so it captures the name, colour and
    // flag by value; references would dangle.
    return engine::Prefab([name, grade, best](engine::Transform* parent) {
        auto* row = GameObject::CreateWith<engine::RectTransform>(name, parent);
        // The contents fit this size: a 20 wide mark, a 940 wide column and 10 of padding on each
        // side make 980 of 1000, and a 200 high column with its padding fills the 220.
        UiLayout::Rect(row)->SetSizeDelta({1000, 220});
        auto* group = row->AddComponent<engine::HorizontalLayoutGroup>();
        group->SetPadding({10, 10, 10, 10});
        // The group only positions its children. If it controlled their size, the mark would not
        // keep its 20 by 60.
        group->SetChildControlWidth(false);
        group->SetChildControlHeight(false);
        group->SetChildForceExpandWidth(false);
        group->SetChildForceExpandHeight(false);
        auto* item = row->AddComponent<FeedbackItem>();
        auto* icon = UiLayout::Sized("Icon", row, {20, 60})->AddComponent<engine::Image>();
        icon->SetRaycastTarget(false);
        icon->SetColor(grade);
        auto* content = UiLayout::Sized("Content", row, {940, 200});
        UiLayout::Column(content);
        // Adds one line to the column. Lines are 40 high, so the four lines of an average or bad
        // row take 160 of the column's 200.
        auto text = [&](const std::string& part, const std::string& key) {
            auto* t = UiLayout::AddText(part, content, {}, {940, 40});
            t->gameObject()->AddComponent<engine::LayoutElement>();
            // Choice and Remark pass an empty key and stay plain text. The others carry their key
            // on a label whose automatic updating is switched off.
            if (!key.empty()) {
                auto* label = t->gameObject()->AddComponent<LocalizedTextLabel>();
                label->localizedKey = key;
                label->AutoUpdateTextComponent = false;
            }
            return t;
        };
        item->_responseIcon = icon;
        item->_gameContent = text("Answer", "roleplay_result_answer");
        item->_userSelection = text("Choice", {});
        // Good rows have no best-answer line, so _correctAnswer stays empty in them and has to be
        // tested before use.
        if (best) {
            item->_correctAnswer = text("BestAnswer", "roleplay_result_best_answer");
            item->_correctAnswer->SetSupportRichText(true);
        }
        item->_reasoning = text("Remark", {});
        item->_content = UiLayout::Rect(content);
        return row;
    });
}

// The overall-score popup: its dial on the same object, a fading backdrop, and the exit button
// it holds back while it works.
void AddScorePopup(GameObject* panel, RolePlayFeedbackPresenter* result, engine::Button* exit,
                   const RoleplayResultPanel::DialBuilder& buildDial)
{
    // Made before the dial so that it lies beneath it. It starts clear and ignores raycasts, which
    // leaves the result screen visible and its buttons usable.
    auto* backdrop = UiLayout::Stretched("ScorePopupBackdrop", panel)->AddComponent<engine::Image>();
    backdrop->SetColor(engine::Color::clear());
    backdrop->SetRaycastTarget(false);
    auto* fade = backdrop->gameObject()->AddComponent<MultipliedGraphicFade>();
    fade->visibleColor = {0, 0, 0, 1};
    auto* dial = buildDial(panel);
    // A builder may decline by returning null; the presenter's _overallScorePopup then stays unset
    // and only the clear backdrop remains.
    if (!dial)
        return;
    GameObject* root = dial->gameObject();
    root->SetName("OverallScorePopup");
    // Deactivated before the popup component is added, so that the popup does not become active
    // while its references are still empty.
    root->SetActive(false);
    UiLayout::Rect(root)->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    auto* popup = root->AddComponent<PerformanceOverallScorePopupPresenterV3>();
    popup->_performanceOverallScore = dial;
    popup->_fadeBackground = fade;
    popup->_feedbackPresenter = result;
    popup->_btnExitFeedback = exit;
    result->_overallScorePopup = root;
}

} // namespace

RolePlayFeedbackPresenter* RoleplayResultPanel::Build(GameObject* canvas, const DialBuilder& overallScoreDial)
{
    GameObject* panel = UiLayout::Stretched("ResultPanel", canvas);
    // Invisible but active from the start, so whoever shows the result has to raise this group's
    // alpha.
    panel->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
    panel->AddComponent<engine::Image>()->SetColor({0.96f, 0.96f, 0.96f, 1});
    auto* result = panel->AddComponent<RolePlayFeedbackPresenter>();
    result->_gameFeedbackPanel = panel;
    result->_badgesDataReference = TrainingEditorData::ScenarioBadges();

    result->_simulationDisplayNameText = Value(panel, "GameName", {0.5f, 0.96f}, {900, 60});
    auto* badges = UiLayout::Centred("Badge", panel, {0.5f, 0.86f}, {160, 160});
    // The three badge images are stacked in creation order: background, award, then sheen on top.
    // None of them takes raycasts, as they are decoration.
    auto* great = UiLayout::Stretched("GreatPassingBackground", badges)->AddComponent<engine::Image>();
    great->SetRaycastTarget(false);
    result->_greatPassingBadgeBackground = great;
    auto* award =
        UiLayout::Centred("BadgeAward", badges, {0.5f, 0.5f}, {120, 120})->AddComponent<engine::Image>();
    award->SetRaycastTarget(false);
    result->_scenarioBadgeAward = award;
    auto* sheen = UiLayout::Stretched("BadgeSheen", badges)->AddComponent<engine::Image>();
    sheen->SetRaycastTarget(false);
    sheen->SetColor(engine::Color::clear());
    // The trigger is named by the presenter's own constant, so the animator and the code that
    // fires it cannot drift apart.
    sheen->gameObject()->AddComponent<engine::Animator>()->AddParameter(
        RolePlayFeedbackPresenter::kSheenTrigger, engine::Animator::ParameterType::Trigger);
    result->_scenarioBadgeAwardSheenFX = sheen;
    result->_percentNonPassingComplete = Value(panel, "Percent", {0.5f, 0.76f}, {400, 80});
    // Occupies the same spot as the ordinary percentage, so it starts hidden to keep the two from
    // overlapping.
    result->_percentGreatPassingComplete = Value(panel, "GreatPercent", {0.5f, 0.76f}, {400, 80});
    result->_percentGreatPassingComplete->gameObject()->SetActive(false);
    result->_resultFeedbackGreatJob =
        Label(panel, "GreatJob", "game_result_great_job", "Great job!", {0.5f, 0.7f}, {900, 60});
    result->_resultFeedbackGoodjob =
        Label(panel, "GoodJob", "game_result_good_job", "Good job!", {0.5f, 0.7f}, {900, 60});
    result->_resultFeedbackTryagain =
        Label(panel, "TryAgain", "game_result_try_again", "Try again", {0.5f, 0.7f}, {900, 60});
    // The three headlines share one position, so all start hidden and only one should be shown at
    // a time.
    for (auto* headline : {result->_resultFeedbackGreatJob.Get(), result->_resultFeedbackGoodjob.Get(),
                           result->_resultFeedbackTryagain.Get()})
        headline->gameObject()->SetActive(false);

    GameObject* totals = UiLayout::Band("Totals", panel, 0.62f, 0.67f);
    // Each count sits 0.14 to the right of its caption and each pair 0.33 after the last: 0.12 and
    // 0.26, 0.45 and 0.59, 0.78 and 0.92.
    Label(totals, "GoodLabel", "roleplay_result_good", "Good", {0.12f, 0.5f}, {200, 50});
    result->_totalGoodAnswer = Value(totals, "GoodCount", {0.26f, 0.5f}, {80, 50});
    Label(totals, "AverageLabel", "roleplay_result_average", "Average", {0.45f, 0.5f}, {200, 50});
    result->_totalAvrAnswer = Value(totals, "AverageCount", {0.59f, 0.5f}, {80, 50});
    Label(totals, "BadLabel", "roleplay_result_bad", "Bad", {0.78f, 0.5f}, {200, 50});
    result->_totalBadAnswer = Value(totals, "BadCount", {0.92f, 0.5f}, {80, 50});

    // Fills the space between the buttons, which end at 0.1, and the totals, which start at 0.62.
    GameObject* list = UiLayout::Band("List", panel, 0.12f, 0.6f, 0.02f, 0.98f);
    auto* column = list->AddComponent<engine::VerticalLayoutGroup>();
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(10);
    result->_gameFeedbackList = list->transform();
    // A thin marker that is the list's only child at this point; the presenter keeps its transform
    // next to the list's own.
    result->_siblingTransform = UiLayout::Sized("EndOfList", list, {10, 1})->transform();
    // Only the good row goes without a best answer.
    result->_goodFeedback = RowTemplate("GoodFeedback", kGood, false);
    result->_avrFeedback = RowTemplate("AverageFeedback", kAverage, true);
    result->_badFeedback = RowTemplate("BadFeedback", kBad, true);

    GameObject* buttons = UiLayout::Band("Buttons", panel, 0.02f, 0.1f);
    engine::Button* exit = UiLayout::AddLocalizedButton("ExitResultButton", buttons, "game_exit",
                                                        roleplay::SceneText("game_exit", "Exit"));
    UiLayout::Rect(exit->gameObject())->SetAnchors({0.3f, 0.5f}, {0.3f, 0.5f});
    engine::Button* again = UiLayout::AddLocalizedButton("TryAgainButton", buttons, "replay_label",
                                                         roleplay::SceneText("replay_label", "Replay"));
    UiLayout::Rect(again->gameObject())->SetAnchors({0.7f, 0.5f}, {0.7f, 0.5f});
    // Neither button is connected here; the presenter just receives them.
    result->_exitResultButton = exit;
    result->_tryAgainButton = again;

    // An empty builder means no score popup, and the screen is complete without it.
    if (overallScoreDial)
        AddScorePopup(panel, result, exit, overallScoreDial);
    return result;
}
