/*
 * Shows the confirm popup for a badge and carries out the step on OK. Init picks the labels by the
 * badge's status and connects both buttons; Confirm reads the status again, moves the badge on,
 * raises OnChangeBadgeStatus, then tells the badges model and analytics. Both buttons end in Hide,
 * and OnDisable drops the clicks, so Init has to run before each showing.
 */
#include "progress/badges/BadgeActivateConfirmPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "model/CoreGameModel.h"
#include "model/badges/BadgeData.h"
#include "model/badges/BadgesModel.h"
#include "progress/badges/BadgeTexts.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/session/PersistentService.h"
#include "training/TrainingText.h"

#include <limits>

namespace {

void SetShown(engine::Text* text, bool shown)
{
    if (text)
        text->gameObject()->SetActive(shown);
}

AnalyticsServiceHelper::Properties BadgeProperties(const BadgeData& badge)
{
    // Stays 0 when there is no session, core model or company data.
    int32_t companyId = 0;
    if (auto* session = PersistentService::Instance())
        if (const auto& core = session->GetCoreGameModel())
            if (const auto* company = core->GetCompanyData())
                companyId = static_cast<int32_t>(company->DatabaseId);
    AnalyticsServiceHelper::Properties properties;
    properties["badgeContentfulId"] = badge.BadgeContentfulId;
    properties["companyId"] = companyId;
    // The event's integers are 32-bit; an id beyond that goes as its decimal text, not cut short.
    if (badge.ZarvoModuleId >= std::numeric_limits<int32_t>::min() &&
        badge.ZarvoModuleId <= std::numeric_limits<int32_t>::max())
        properties["moduleId"] = static_cast<int32_t>(badge.ZarvoModuleId);
    else
        properties["moduleId"] = std::to_string(badge.ZarvoModuleId);
    return properties;
}

} // namespace

void BadgeActivateConfirmPresenter::Init(std::shared_ptr<BadgeData> badge)
{
    _badgeData = std::move(badge);
    gameObject()->SetActive(true);
    if (!_badgeData)
        return;
    // Status 0 asks for completion and 1 has no further step; any other value is treated as not
    // yet activated.
    switch (_badgeData->BadgeStatus) {
    case 0:
        SetShown(_headerGoalCompleteText.Get(), true);
        SetShown(_completeMessageText.Get(), true);
        SetShown(_headerActivateGoalText.Get(), false);
        SetShown(_activatedMessageText.Get(), false);
        FillMessage(_completeMessageText.Get());
        break;
    case 1:
        engine::Debug::LogError("Show wrong case!");
        break;
    default:
        SetShown(_headerActivateGoalText.Get(), true);
        SetShown(_activatedMessageText.Get(), true);
        SetShown(_headerGoalCompleteText.Get(), false);
        SetShown(_completeMessageText.Get(), false);
        FillMessage(_activatedMessageText.Get());
        break;
    }
    // A repeated Init while the popup is open would otherwise leave two Confirm subscriptions, and
    // one tap would run the step twice.
    _okClicks.Dispose();
    _cancelClicks.Dispose();
    engine::Ref<BadgeActivateConfirmPresenter> self{this};
    if (auto* ok = _okButton.Get())
        _okClicks =
            ok->OnClickAsObservable().TakeUntilDisable(this).Subscribe([self](const engine::rx::Unit&) {
                if (auto* popup = self.Get())
                    popup->Confirm();
            });
    if (auto* cancel = _cancelButton.Get())
        _cancelClicks =
            cancel->OnClickAsObservable().TakeUntilDisable(this).Subscribe([self](const engine::rx::Unit&) {
                if (auto* popup = self.Get())
                    popup->Hide();
            });
}

void BadgeActivateConfirmPresenter::FillMessage(engine::Text* message)
{
    if (!message)
        return;
    // Init calls this after its null check, so _badgeData is set. The marker stands for the
    // description: with the default marker, "Goal: []" and the description "Listen" give "Goal:
    // Listen".
    const std::string text = TrainingText::Localized(TrainingText::LabelKey(message), message->text());
    message->SetText(BadgeTexts::ReplaceAll(text, _markInsertContentPos, _badgeData->Description));
}

void BadgeActivateConfirmPresenter::Confirm()
{
    // A local copy of the pointer keeps this badge alive and in use even if a listener calls Init
    // with another one during Raise.
    auto badge = _badgeData;
    if (!badge) {
        Hide();
        return;
    }
    auto* session = PersistentService::Instance();
    auto badges = session ? session->GetBadgesModel() : nullptr;
    auto* analytics = AnalyticsServiceHelper::Instance();
    switch (badge->BadgeStatus) {
    case 0:
        badge->SetBadgeStatus(BadgeUnlockStatus::COMPLETED);
        // Set before the event is raised, so that listeners find the award time along with the new
        // status.
        badge->AwardTime = platform::DateTime{engine::Time::LocalNowTicks(), platform::DateTimeKind::Local};
        OnChangeBadgeStatus.Raise(badge);
        if (badges)
            badges->UpdateBadgeUnlockStatus(badge->DatabaseId, BadgeUnlockStatus::COMPLETED);
        if (analytics)
            analytics->TrackActionBadgeComplete(BadgeProperties(*badge));
        break;
    // A completed badge has nothing to change; OK just closes the popup.
    case 1:
        break;
    default:
        // Activation adds a new unlock to the badges model, while completion above updates the one
        // for the badge's DatabaseId.
        badge->SetBadgeStatus(BadgeUnlockStatus::ACTIVATED);
        OnChangeBadgeStatus.Raise(badge);
        if (badges)
            badges->AddNewActionBadgeUnlock(*badge);
        if (analytics)
            analytics->TrackActionBadgeActivate(BadgeProperties(*badge));
        break;
    }
    Hide();
}

void BadgeActivateConfirmPresenter::Hide()
{
    gameObject()->SetActive(false);
}

void BadgeActivateConfirmPresenter::OnDisable()
{
    _okClicks.Dispose();
    _cancelClicks.Dispose();
}
