/*
 * Fills one badge card and keeps its status display current. Construct resolves the module name,
 * stores the badge, sets the pictures and texts and connects the status button, then
 * UpdateItemStatus shows the award date or the not-complete label and passes the status to
 * BadgeLooks. The same update runs again on enable and one frame after Start. A tap on the status
 * button just raises OnUserWantToUpdateBadgeStatus; the card does not change the badge itself.
 */
#include "progress/badges/BadgeItemDetailPresenterV2.h"

#include "engine/GameObject.h"
#include "engine/rx/FrameStreams.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "model/CoreGameModel.h"
#include "model/badges/BadgeData.h"
#include "model/records/ProgramData.h"
#include "progress/badges/BadgeLooks.h"
#include "progress/badges/BadgeTexts.h"
#include "services/session/PersistentService.h"

namespace {

// The name of the first module with the id, over the programmes in order.
bool FindModuleName(PersistentService* session, int64_t moduleId, std::string& name)
{
    const auto& core = session->GetCoreGameModel();
    if (!core)
        return false;
    for (const auto& program : core->Programs()) {
        if (!program)
            continue;
        for (const auto& module : program->Modules)
            if (module && module->DatabaseId == moduleId) {
                name = module->Name;
                return true;
            }
    }
    return false;
}

} // namespace

void BadgeItemDetailPresenterV2::Construct(std::shared_ptr<BadgeData> data, int numberOrder)
{
    auto* session = PersistentService::Instance();
    // Without a session or a badge the card stays as it was, number included.
    if (!session || !data)
        return;
    std::string moduleName;
    // Id 0 skips the search. An id of 12 that no programme holds also gives false, and both cases
    // show the cross-module label.
    const bool moduleFound =
        data->ZarvoModuleId != 0 && FindModuleName(session, data->ZarvoModuleId, moduleName);
    // A module that none of the trainee's programmes holds reads as cross-module.
    BadgeLooks::SetShown(_badgeModuleName.Get(), moduleFound);
    BadgeLooks::SetShown(_badgeCrossModuleName.Get(), !moduleFound);
    if (auto* label = _badgeModuleName.Get(); label && moduleFound)
        label->SetText(moduleName);

    _numberOrder = numberOrder;
    _badgeData = std::move(data);
    auto image = _badgeData->Image();
    auto sprite = image ? image->Sprite() : nullptr;
    if (auto* icon = _badgeIcon.Get())
        icon->SetSprite(sprite);
    if (auto* name = _badgeName.Get())
        name->SetText(_badgeData->Name);
    // The description goes through the tier rule, so no "%s" reaches the trainee.
    if (auto* description = _badgeDescription.Get())
        description->SetText(BadgeTexts::FinalizedDescription(*_badgeData, _badgeData->Description));
    if (auto* locked = _lockedFX.Get())
        locked->SetSprite(sprite);

    if (auto* button = _badgeStatusButton.Get()) {
        // A second Construct would otherwise add a second subscription, and one tap would raise
        // the event twice.
        _statusClicks.Dispose();
        // The button is offered to Application badges that still have a step to take; status 1 is
        // the completed one.
        if (_badgeData->GetCategory() == BadgeCategory::Application && _badgeData->BadgeStatus != 1) {
            button->gameObject()->SetActive(true);
            engine::Ref<BadgeItemDetailPresenterV2> self{this};
            _statusClicks = button->OnClickAsObservable().TakeUntilDestroy(this).Subscribe(
                [self](const engine::rx::Unit&) {
                    if (auto* card = self.Get())
                        card->OnUserWantToUpdateBadgeStatus.Raise(card->_badgeData);
                });
        } else {
            button->gameObject()->SetActive(false);
        }
        // Looked up before UpdateItemStatus below, which hands both labels to ApplyCardStatus.
        _badgeStateButtonActivateText =
            engine::Ref<engine::Text>(BadgeLooks::ChildText(button, "ActivateStateText"));
        _badgeStateButtonCompleteText =
            engine::Ref<engine::Text>(BadgeLooks::ChildText(button, "CompleteStateText"));
    }
    UpdateItemStatus();
}

void BadgeItemDetailPresenterV2::UpdateItemStatus()
{
    if (!_badgeData)
        return;
    // The award time decides between the two labels, while the card's looks follow the status; the
    // two are read separately.
    if (_badgeData->AwardTime) {
        BadgeLooks::SetShown(_badgeNotComplete.Get(), false);
        BadgeLooks::SetShown(_badgeAwardedDate.Get(), true);
        if (auto* award = _badgeAwardedDate.Get())
            award->SetText(BadgeTexts::LabelledDate(award, BadgeTexts::AwardDate(*_badgeData->AwardTime)));
    } else {
        BadgeLooks::SetShown(_badgeAwardedDate.Get(), false);
        BadgeLooks::SetShown(_badgeNotComplete.Get(), true);
    }
    OnUnLockedItem(_badgeData->GetBadgeStatus());
}

void BadgeItemDetailPresenterV2::OnUnLockedItem(BadgeUnlockStatus status)
{
    BadgeLooks::ApplyCardStatus(status,
                                BadgeLooks::CardParts{_badgeIcon.Get(), _unlockedFX.Get(), _lockedFX.Get(),
                                                      _activeStateOverlay.Get(), _badgeStatusButton.Get(),
                                                      _badgeStateButtonActivateText.Get(),
                                                      _badgeStateButtonCompleteText.Get()});
}

void BadgeItemDetailPresenterV2::OnEnable()
{
    // Can run before Construct has given the card a badge; UpdateItemStatus then returns at once.
    UpdateItemStatus();
}

void BadgeItemDetailPresenterV2::Start()
{
    engine::Ref<BadgeItemDetailPresenterV2> self{this};
    // Applies the status once more on the next frame; the Ref covers a card destroyed in the
    // meantime.
    engine::rx::NextFrame().TakeUntilDestroy(this).Subscribe([self](const int64_t&) {
        if (auto* card = self.Get())
            card->UpdateItemStatus();
    });
}

void BadgeItemDetailPresenterV2::OnDestroy()
{
    // Both images were given the same badge sprite in Construct, so both let go of it when the
    // card ends.
    if (auto* icon = _badgeIcon.Get())
        icon->SetSprite(nullptr);
    if (auto* locked = _lockedFX.Get())
        locked->SetSprite(nullptr);
}
