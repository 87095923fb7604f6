/*
 * Holds the steps from which a badge card builds itself and refreshes. Fill stores the badge that
 * the award line and the status button read, so it comes first; without a badge those two do
 * nothing. WireStatusButton finds the two button texts that ApplyLook passes on, so it has to run
 * before the look is applied. OnEnable and Start add no display logic of their own and go through
 * the derived card's UpdateItemStatus.
 */
#include "progress/badges/BadgeDetailCard.h"

#include "engine/GameObject.h"
#include "engine/rx/FrameStreams.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "model/badges/BadgeData.h"
#include "progress/badges/BadgeLooks.h"
#include "progress/badges/BadgeTexts.h"

bool BadgeDetailCard::Fill(std::shared_ptr<BadgeData> data, int numberOrder)
{
    if (!data)
        return false;
    _numberOrder = numberOrder;
    _badgeData = std::move(data);
    auto image = _badgeData->Image();
    // A badge without an image gives a null sprite, which is still set below, so a card filled a
    // second time does not keep the former badge's picture.
    auto sprite = image ? image->Sprite() : nullptr;
    if (auto* icon = _badgeIcon.Get())
        icon->SetSprite(sprite);
    // The description goes through the tier rule, so no "%s" reaches the trainee.
    if (auto* description = _badgeDescription.Get())
        description->SetText(BadgeTexts::FinalizedDescription(*_badgeData, _badgeData->Description));
    if (auto* locked = _lockedFX.Get())
        locked->SetSprite(sprite);
    return true;
}

void BadgeDetailCard::ShowAwardLine()
{
    if (!_badgeData)
        return;
    if (_badgeData->AwardTime) {
        BadgeLooks::SetShown(_badgeNotComplete.Get(), false);
        BadgeLooks::SetShown(_badgeAwardedDate.Get(), true);
        if (auto* award = _badgeAwardedDate.Get())
            award->SetText(BadgeTexts::LabelledDate(award, BadgeTexts::AwardDate(*_badgeData->AwardTime)));
    } else {
        BadgeLooks::SetShown(_badgeAwardedDate.Get(), false);
        BadgeLooks::SetShown(_badgeNotComplete.Get(), true);
    }
}

void BadgeDetailCard::WireStatusButton(bool showWhenOffered)
{
    auto* button = _badgeStatusButton.Get();
    if (!button || !_badgeData)
        return;
    // Ending the earlier subscription first keeps a card that is wired twice from raising the
    // event twice per tap. It also ends it for a badge that no longer offers the button.
    _statusClicks.Dispose();
    if (_badgeData->GetCategory() == BadgeCategory::Application &&
        _badgeData->GetBadgeStatus() != BadgeUnlockStatus::COMPLETED) {
        // Without the flag the button keeps the visibility it had.
        if (showWhenOffered)
            button->gameObject()->SetActive(true);
        engine::Ref<BadgeDetailCard> self{this};
        _statusClicks =
            button->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
                // Reads the badge at the time of the tap, not the one present when the button was
                // wired.
                if (auto* card = self.Get())
                    card->OnUserWantToUpdateBadgeStatus.Raise(card->_badgeData);
            });
    } else {
        button->gameObject()->SetActive(false);
    }
    _badgeStateButtonActivateText =
        engine::Ref<engine::Text>(BadgeLooks::ChildText(button, "ActivateStateText"));
    _badgeStateButtonCompleteText =
        engine::Ref<engine::Text>(BadgeLooks::ChildText(button, "CompleteStateText"));
}

void BadgeDetailCard::ApplyLook(BadgeUnlockStatus status)
{
    BadgeLooks::ApplyCardStatus(status,
                                BadgeLooks::CardParts{_badgeIcon.Get(), _unlockedFX.Get(), _lockedFX.Get(),
                                                      _activeStateOverlay.Get(), _badgeStatusButton.Get(),
                                                      _badgeStateButtonActivateText.Get(),
                                                      _badgeStateButtonCompleteText.Get()});
}

void BadgeDetailCard::OnEnable()
{
    // No badge is checked for here, so an override has to cope with a card that is enabled before
    // it was filled.
    UpdateItemStatus();
}

void BadgeDetailCard::Start()
{
    // Once more a frame later, so a card that has just become visible shows the current status.
    engine::Ref<BadgeDetailCard> self{this};
    engine::rx::NextFrame().TakeUntilDestroy(this).Subscribe([self](const int64_t&) {
        if (auto* card = self.Get())
            card->UpdateItemStatus();
    });
}

void BadgeDetailCard::OnDestroy()
{
    if (auto* icon = _badgeIcon.Get())
        icon->SetSprite(nullptr);
    if (auto* locked = _lockedFX.Get())
        locked->SetSprite(nullptr);
}
