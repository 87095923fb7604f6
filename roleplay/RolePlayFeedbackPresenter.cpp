/*
 * Gathers graded answer lines and turns them, with a percentage, into the result screen's rows,
 * counts, headline and badge. Lines come in through PushFeedbackRecord; ShowGameFeedback then
 * builds the rows and the header, swaps the music, fills in the badge and last opens the popup.
 * OnEnable has to run before both, as it empties the lines and makes the counters that the totals
 * go into. Two frames after the rows are built their layout is refreshed, and ClearFeedback takes
 * them away. Text, tier and try-again button use the same rounding of the percentage, so they
 * agree.
 */
#include "roleplay/RolePlayFeedbackPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/animation/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/rx/FrameStreams.h"
#include "minigames/frame/FeedbackItem.h"
#include "model/Percentage.h"
#include "model/ScenarioBadgesAsset.h"
#include "model/records/FeedbackModel.h"
#include "platform/culture/Culture.h"
#include "services/audio/AudioManager.h"
#include "services/localization/LocalizationManager.h"
#include "services/session/PersistentService.h"

#include <algorithm>

namespace {

void Log(const std::string& text)
{
    engine::Debug::Log(std::string{RolePlayFeedbackPresenter::kTAG} + ": " + text);
}

// Switches the label's whole object on or off; a label that is not set is skipped.
void Show(const engine::Ref<engine::Text>& text, bool show)
{
    if (auto* t = text.Get())
        t->gameObject()->SetActive(show);
}

} // namespace

// Lines pushed before this point are dropped, so a play has to push its lines after the screen is
// enabled. The background stays hidden until a Gold tier asks for it.
void RolePlayFeedbackPresenter::OnEnable()
{
    _gameFeedbacks.clear();
    _feedbackObjects.clear();
    _goodAnswerReactive = std::make_shared<engine::rx::ReactiveProperty<int>>(0);
    _avrAnswerReactive = std::make_shared<engine::rx::ReactiveProperty<int>>(0);
    _badAnswerReactive = std::make_shared<engine::rx::ReactiveProperty<int>>(0);
    if (auto* background = _greatPassingBadgeBackground.Get())
        background->gameObject()->SetActive(false);
}

void RolePlayFeedbackPresenter::Start()
{
    if (auto* exit = _exitResultButton.Get())
        _buttons.push_back(exit->clicked().Connect([this] { ExitButtonClicked(); }));
    if (auto* again = _tryAgainButton.Get())
        _buttons.push_back(again->clicked().Connect([this] { OnTryAgainTapped(); }));
}

// The click handlers hold a bare this, so their connections have to end with the component.
// Dropping the timer keeps a pending replay from firing afterwards.
void RolePlayFeedbackPresenter::OnDestroy()
{
    _buttons.clear();
    _tryAgainTimer.Dispose();
}

// Lines are compared by object, not by content: two records with equal text both stay. Null is
// refused here, which lets GenerateSimFeedback dereference the lines without a test. Keys have to
// run from 0 without gaps, because that method counts from 0 up to the number of keys: two keys
// must be 0 and 1.
void RolePlayFeedbackPresenter::PushFeedbackRecord(int key, std::shared_ptr<FeedbackModel> model)
{
    if (!model)
        return;
    auto& lines = _gameFeedbacks[key].feedbacks;
    if (std::find(lines.begin(), lines.end(), model) == lines.end())
        lines.push_back(std::move(model));
}

// Rounds half to even before the lookup: 72.5 looks up 72 and 73.5 looks up 74. Null comes back
// without badge data, and the callers then differ: the headline falls back to Failure, while the
// badge is left as it was.
const ScenarioBadgeData* RolePlayFeedbackPresenter::TierFor(float percentComplete) const
{
    return _badgesDataReference ? _badgesDataReference->GetBadgeDataForResultScreen(
                                      Percentage::RoundHalfToEven(percentComplete))
                                : nullptr;
}

void RolePlayFeedbackPresenter::ShowGameFeedback(float percentComplete)
{
    GenerateSimFeedback(percentComplete);
    // The instance is needed for its default music, although the swap itself is a static call.
    if (auto* audio = AudioManager::instance())
        AudioManager::SwapMusic(audio->defaultMusic, 0.5f, 0.5f);
    UpdateScenarioBadgesInfo(percentComplete);
    // The popup records the overall score before the upload it then waits for.
    if (auto* popup = _overallScorePopup.Get())
        popup->SetActive(true);
}

void RolePlayFeedbackPresenter::HideGameFeedback()
{
    ClearFeedback();
}

void RolePlayFeedbackPresenter::PlaySheenFX()
{
    if (auto* sheen = _scenarioBadgeAwardSheenFX.Get())
        if (auto* animator = sheen->gameObject()->GetComponent<engine::Animator>())
            animator->SetTrigger(kSheenTrigger);
}

// Rows are added to those already in the list, so a second showing needs ClearFeedback first.
void RolePlayFeedbackPresenter::GenerateSimFeedback(float percentComplete)
{
    Log("GenerateSimFeedback");
    auto* list = _gameFeedbackList.Get();
    auto* marker = _siblingTransform.Get();
    // Read once, before the first row goes in. With the marker at 3 and lines A and B, B is put at
    // 3 and pushes the marker to 4, then A takes 3, which leaves A, B, marker. Without a marker
    // the rows start after the list's present children.
    const int at = marker ? marker->GetSiblingIndex() : (list ? list->childCount() : 0);
    const int keys = static_cast<int>(_gameFeedbacks.size());
    int good = 0;
    int average = 0;
    int bad = 0;
    for (int key = 0; key < keys; ++key) {
        auto found = _gameFeedbacks.find(key);
        if (found == _gameFeedbacks.end()) {
            engine::Debug::LogError(
                std::string{kTAG} + ": Cannot get feedback data of round " + std::to_string(key), this);
            continue;
        }
        // From the last line to the first, each row taking the marker's place: the rows end up in
        // line order, before the marker.
        const auto& lines = found->second.feedbacks;
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            const FeedbackModel& line = **it;
            // Bad is the starting choice, so a type other than Good or Average is counted and
            // shown as bad.
            const engine::Prefab* form = &_badFeedback;
            if (line.simFeedbackType == SimFeedbackType::Good) {
                form = &_goodFeedback;
                ++good;
            } else if (line.simFeedbackType == SimFeedbackType::Average) {
                form = &_avrFeedback;
                ++average;
            } else {
                ++bad;
            }
            // The line is already counted here, so the totals include it even when no row can be
            // made.
            if (!*form || !list)
                continue;
            auto* row = engine::Instantiate(*form, list);
            if (!row)
                continue;
            row->SetActive(true);
            row->transform()->SetLocalScale({1, 1, 1});
            row->transform()->SetLocalPosition({0, 0, 0});
            row->transform()->SetSiblingIndex(at);
            if (auto* item = row->GetComponent<FeedbackItem>())
                item->SetSimFeedbackContent(line);
            _feedbackObjects.emplace_back(row);
        }
    }
    OnDisplayFeedbackHeader(percentComplete);
    _goodAnswerReactive->SetValue(good);
    _avrAnswerReactive->SetValue(average);
    _badAnswerReactive->SetValue(bad);
    for (auto [label, count] : {std::pair{&_totalGoodAnswer, good}, std::pair{&_totalAvrAnswer, average},
                                std::pair{&_totalBadAnswer, bad}})
        if (auto* text = label->Get())
            text->SetText(std::to_string(count));
    // The sizes are refreshed two frames later, not at once, when the new rows have not yet been
    // through a layout pass. The callback holds a Ref, so a screen that is gone by then is
    // skipped.
    engine::rx::TimerFrame(2).TakeUntilDestroy(this).Subscribe(
        [self = engine::Ref<RolePlayFeedbackPresenter>(this)](int64_t) {
            if (auto* me = self.Get())
                me->UpdateLayoutSize();
        });
}

void RolePlayFeedbackPresenter::OnDisplayFeedbackHeader(float percentComplete)
{
    const int32_t percent = Percentage::RoundHalfToEven(percentComplete);
    if (auto* text = _percentNonPassingComplete.Get())
        text->SetText(std::to_string(percent) + "%");
    const ScenarioBadgeData* tier = TierFor(percentComplete);
    // No tier counts as Failure and shows the try-again headline. A tier such as NeverPlayed
    // matches none of the three tests below, so no headline shows.
    const BadgeTierType type = tier ? tier->badgeTier : BadgeTierType::Failure;
    Show(_resultFeedbackGreatJob, type == BadgeTierType::Gold);
    Show(_resultFeedbackGoodjob, type == BadgeTierType::Silver);
    Show(_resultFeedbackTryagain, type == BadgeTierType::Failure);
    // Capitals follow the current language because casing rules differ: Turkish gives i a dotted
    // capital.
    if (auto* name = _simulationDisplayNameText.Get())
        name->SetText(platform::Culture(LocalizationManager::CurrentLanguageCode()).ToUpper(_simulationName));
}

void RolePlayFeedbackPresenter::UpdateScenarioBadgesInfo(float percentComplete)
{
    // Both labels show the whole percentage the headline was chosen by.
    const int32_t percent = Percentage::RoundHalfToEven(percentComplete);
    const std::string text = std::to_string(percent) + "%";
    for (auto* label : {_percentNonPassingComplete.Get(), _percentGreatPassingComplete.Get()})
        if (label)
            label->SetText(text);
    // Decided on the rounded number: 99.6 becomes 100 and hides the button, 99.4 becomes 99 and
    // keeps it.
    if (auto* again = _tryAgainButton.Get())
        again->gameObject()->SetActive(percent < 100);
    const ScenarioBadgeData* tier = TierFor(percentComplete);
    // Percentage and button are already set at this point; badge, background and label styles keep
    // their former state.
    if (!tier) {
        engine::Debug::LogError(std::string{kTAG} + ": no score tier for " + text, this);
        return;
    }
    const bool passing = tier->badgeTier == BadgeTierType::Silver || tier->badgeTier == BadgeTierType::Gold;
    if (auto* badge = _scenarioBadgeAward.Get()) {
        badge->SetSprite(engine::Sprite::Placeholder(tier->bagdeAwardIcon, 64, 64));
        // A white tint leaves the icon's own colours. The labels split the tiers differently:
        // Silver has an untinted badge and coloured text, Failure a tinted badge and white text.
        badge->SetColor(passing ? engine::Color::white() : tier->badgeColor);
        if (auto* rect = badge->rectTransform())
            rect->SetSizeDelta(tier->badgeAwardIconSize);
    }
    if (auto* background = _greatPassingBadgeBackground.Get())
        background->gameObject()->SetActive(tier->badgeTier == BadgeTierType::Gold);
    UpdateTextPercent(*tier);
}

// Styles both labels but leaves one showing: the great-passing label for Gold, the other for the
// remaining tiers.
void RolePlayFeedbackPresenter::UpdateTextPercent(const ScenarioBadgeData& tier)
{
    const bool plain =
        tier.badgeTier == BadgeTierType::NeverPlayed || tier.badgeTier == BadgeTierType::Failure;
    for (auto* label : {_percentNonPassingComplete.Get(), _percentGreatPassingComplete.Get()}) {
        if (!label)
            continue;
        label->SetColor(plain ? engine::Color::white() : tier.badgeColor);
        label->SetFontSize(static_cast<float>(tier.resultPrecentScoreSize));
    }
    Show(_percentGreatPassingComplete, tier.badgeTier == BadgeTierType::Gold);
    Show(_percentNonPassingComplete, tier.badgeTier != BadgeTierType::Gold);
}

void RolePlayFeedbackPresenter::UpdateLayoutSize()
{
    Log("UpdateLayoutSize:" + std::to_string(_feedbackObjects.size()));
    for (auto it = _feedbackObjects.rbegin(); it != _feedbackObjects.rend(); ++it)
        if (auto* row = it->Get())
            if (auto* item = row->GetComponent<FeedbackItem>())
                item->UpdateSimFeedbackLayoutSize();
}

// Removes the rows only; the collected lines stay, so GenerateSimFeedback can build the same rows
// again.
void RolePlayFeedbackPresenter::ClearFeedback()
{
    for (auto it = _feedbackObjects.rbegin(); it != _feedbackObjects.rend(); ++it)
        if (auto* row = it->Get())
            engine::Destroy(row);
    _feedbackObjects.clear();
}

void RolePlayFeedbackPresenter::ExitButtonClicked()
{
    _exit.ToMain();
}

void RolePlayFeedbackPresenter::OnTryAgainTapped()
{
    // The button goes off at the first tap, so a double tap reloads once.
    auto* again = _tryAgainButton.Get();
    if (_exit.Leaving() || (again && !again->interactable()))
        return;
    if (again)
        again->SetInteractable(false);
    // The indicator goes up at once and the replay follows after the delay, so the tap has a
    // visible answer while the scene is still here.
    if (auto* session = PersistentService::Instance())
        session->PlayFullScreenLoadingIndicator();
    _tryAgainTimer = engine::rx::Timer(kTryAgainDelaySeconds)
                         .TakeUntilDestroy(this)
                         .Subscribe([self = engine::Ref<RolePlayFeedbackPresenter>(this)](int64_t) {
                             if (auto* me = self.Get())
                                 me->TryAgainButtonClicked();
                         });
}

void RolePlayFeedbackPresenter::TryAgainButtonClicked()
{
    _exit.ReplayRoleplay();
}
