/*
 * Fills a badge card and keeps its look in step with the badge's status. Construct stores the
 * shared badge, writes picture and texts, wires the button and finishes with OnUnLockedItem, which
 * hands the status to BadgeLooks. OnEnable and a callback one frame after Start go the same way
 * through UpdateItemStatus, reading the status afresh from the badge. A click changes nothing
 * here; it only raises an event carrying the badge, and whoever listens decides what follows.
 */
#include "progress/badges/BadgeItemDetailPresenterV3.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/rx/FrameStreams.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "model/badges/BadgeData.h"
#include "progress/badges/BadgeLooks.h"
#include "progress/badges/BadgeTexts.h"
#include "services/session/PersistentService.h"

void BadgeItemDetailPresenterV3::Construct(std::shared_ptr<BadgeData> data, int numberOrder)
{
    // Without a session or a badge the card keeps its previous content, number and badge.
    if (!PersistentService::Instance() || !data)
        return;
    _numberOrder = numberOrder;
    _badgeData = std::move(data);
    const BadgeData& badge = *_badgeData;
    auto image = _badgeData->Image();
    // A badge without an image gives a null sprite, which is still assigned below, so a reused
    // card does not keep the former picture.
    auto sprite = image ? image->Sprite() : nullptr;
    if (auto* icon = _badgeIcon.Get())
        icon->SetSprite(sprite);
    // A tiered badge shows its progress after the name: tier 2 of 3 gives "Name (2/3)".
    if (auto* name = _badgeName.Get())
        name->SetText(badge.HasTier() ? badge.Name + " (" + std::to_string(badge.CurrentTier) + "/" +
                                            std::to_string(badge.MaxPossibleTier) + ")"
                                      : badge.Name);
    if (auto* description = _badgeDescription.Get())
        description->SetText(BadgeTexts::FinalizedDescription(badge, badge.Description));
    if (auto* locked = _lockedFX.Get())
        locked->SetSprite(sprite);

    // The award line and the "not complete" line exclude each other, so both branches set both of
    // them.
    if (badge.AwardTime) {
        BadgeLooks::SetShown(_badgeNotComplete.Get(), false);
        BadgeLooks::SetShown(_badgeAwardedDate.Get(), true);
        if (auto* award = _badgeAwardedDate.Get())
            award->SetText(BadgeTexts::LabelledDate(award, BadgeTexts::AwardDate(*badge.AwardTime)));
    } else {
        BadgeLooks::SetShown(_badgeAwardedDate.Get(), false);
        BadgeLooks::SetShown(_badgeNotComplete.Get(), true);
    }

    if (auto* button = _badgeStatusButton.Get()) {
        // Drops the handler of an earlier Construct; otherwise one click on a card filled twice
        // would raise the event twice.
        _statusClicks.Dispose();
        const bool application = badge.GetCategory() == BadgeCategory::Application;
        const bool completed = badge.GetBadgeStatus() == BadgeUnlockStatus::COMPLETED;
        if (application && !completed) {
            engine::Ref<BadgeItemDetailPresenterV3> self{this};
            _statusClicks = button->OnClickAsObservable().TakeUntilDestroy(this).Subscribe(
                [self](const engine::rx::Unit&) {
                    // The badge is read at the time of the click, so the listener gets the one the
                    // card holds then.
                    if (auto* card = self.Get())
                        card->OnUserWantToUpdateBadgeStatus.Raise(card->_badgeData);
                });
        } else {
            button->gameObject()->SetActive(false);
        }
        // Both texts are found by the names of the button's child objects, so renaming those
        // children in the prefab loses the texts.
        _badgeStateButtonActivateText =
            engine::Ref<engine::Text>(BadgeLooks::ChildText(button, "ActivateStateText"));
        _badgeStateButtonCompleteText =
            engine::Ref<engine::Text>(BadgeLooks::ChildText(button, "CompleteStateText"));
    }
    // Has to come last, because the status look switches the two button texts found just above.
    // For a completed badge it also writes the award line again, in the long form for the current
    // language.
    OnUnLockedItem(badge.GetBadgeStatus());
}

void BadgeItemDetailPresenterV3::UpdateItemStatus()
{
    if (_badgeData)
        OnUnLockedItem(_badgeData->GetBadgeStatus());
}

void BadgeItemDetailPresenterV3::OnUnLockedItem(BadgeUnlockStatus unlockStatus)
{
    if (unlockStatus == BadgeUnlockStatus::COMPLETED) {
        BadgeLooks::SetShown(_badgeNotComplete.Get(), false);
        BadgeLooks::SetShown(_badgeAwardedDate.Get(), true);
        // Completed just now, before the backend has dated it: today.
        const platform::DateTime when =
            _badgeData && _badgeData->AwardTime
                ? *_badgeData->AwardTime
                : platform::DateTime{engine::Time::LocalNowTicks(), platform::DateTimeKind::Local};
        if (auto* award = _badgeAwardedDate.Get())
            award->SetText(BadgeTexts::LabelledDate(
                award, BadgeTexts::LongDateForLanguage(when, BadgeTexts::CurrentCultureName())));
    }
    // Runs for every status, after the award line. Parts that are not wired up are passed as null,
    // which ApplyCardStatus tolerates.
    BadgeLooks::ApplyCardStatus(unlockStatus,
                                BadgeLooks::CardParts{_badgeIcon.Get(), _unlockedFX.Get(), _lockedFX.Get(),
                                                      _activeStateOverlay.Get(), _badgeStatusButton.Get(),
                                                      _badgeStateButtonActivateText.Get(),
                                                      _badgeStateButtonCompleteText.Get()});
}

void BadgeItemDetailPresenterV3::OnEnable()
{
    // The card can be enabled before it has a badge; UpdateItemStatus then does nothing.
    UpdateItemStatus();
}

void BadgeItemDetailPresenterV3::Start()
{
    // Once more a frame later, so a card that has just become visible shows the current status.
    engine::Ref<BadgeItemDetailPresenterV3> self{this};
    engine::rx::NextFrame().TakeUntilDestroy(this).Subscribe([self](const int64_t&) {
        if (auto* card = self.Get())
            card->UpdateItemStatus();
    });
}

void BadgeItemDetailPresenterV3::OnDestroy()
{
    if (auto* icon = _badgeIcon.Get())
        icon->SetSprite(nullptr);
    if (auto* locked = _lockedFX.Get())
        locked->SetSprite(nullptr);
}
