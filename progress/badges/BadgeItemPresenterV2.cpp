/*
 * Shows one badge as a tile and plays its unlock animation when a changed badge is first seen.
 * Construct starts from the locked look and applies the real one at once only for some badges. For
 * the others LateUpdate waits until the tile is fully visible, marks the badge as viewed, notifies
 * the session's listeners and starts the animation, whose timer finally applies the real look.
 * Status and tier are read from the shared badge whenever a look is applied.
 */
#include "progress/badges/BadgeItemPresenterV2.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/rx/FrameStreams.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "model/badges/BadgeData.h"
#include "model/badges/BadgesModel.h"
#include "progress/badges/BadgeLooks.h"
#include "progress/sounds/RendererExtensions.h"
#include "services/session/PersistentService.h"

void BadgeItemPresenterV2::Construct(std::shared_ptr<BadgeData> data, int numberOrder)
{
    _badgeData = std::move(data);
    _numberOrder = numberOrder;
    _myRect = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
    // LateUpdate compares against this frame number and ignores the tile until a later frame.
    _constructedFrame = engine::Time::frameCount();
    if (!_badgeData)
        return;
    auto image = _badgeData->Image();
    auto sprite = image ? image->Sprite() : nullptr;
    if (auto* icon = _icon.Get())
        icon->SetSprite(sprite);
    if (auto* name = _name.Get())
        name->SetText(_badgeData->Name);
    if (auto* locked = _lockedFX.Get())
        locked->SetSprite(sprite);

    if (auto* animator = _animator.Get())
        animator->SetTrigger("trigDefault");
    // The locked look comes first for every badge, so a tile that skips ApplyRealLook below still
    // has a defined state.
    OnUnLockedItem(BadgeUnlockStatus::LOCK);
    const auto category = _badgeData->GetCategory();
    // Proficiency tiles, and Progress tiles not yet seen, keep the locked look here.
    if ((category == BadgeCategory::Progress && _badgeData->GetViewStatus() == BadgeUnlockView::VIEWED) ||
        category == BadgeCategory::Application)
        ApplyRealLook();
}

void BadgeItemPresenterV2::ApplyRealLook()
{
    if (!_badgeData)
        return;
    OnUnLockedItem(_badgeData->GetBadgeStatus());
    SetTier(_badgeData->CurrentTier);
}

void BadgeItemPresenterV2::UpdateItemStatus()
{
    if (_badgeData)
        OnUnLockedItem(_badgeData->GetBadgeStatus());
}

void BadgeItemPresenterV2::OnUnLockedItem(BadgeUnlockStatus status)
{
    const bool unlocked = status == BadgeUnlockStatus::ACTIVATED || status == BadgeUnlockStatus::COMPLETED;
    // Any other status leaves the tile as it is.
    if (!unlocked && status != BadgeUnlockStatus::LOCK)
        return;
    if (auto* icon = _icon.Get())
        icon->SetColor(unlocked ? BadgeLooks::kUnlockedTint : BadgeLooks::kLockedTint);
    BadgeLooks::Show(_lockedFX.Get(), !unlocked);
    BadgeLooks::Show(_unlockedFX.Get(), unlocked);
    if (auto* name = _name.Get())
        name->SetColor(unlocked ? _unLockedTextColor : _lockedTextColor);
    // Both activated and completed count as unlocked, but only activated shows this overlay.
    BadgeLooks::Show(_activeStateOverlay.Get(), status == BadgeUnlockStatus::ACTIVATED);
}

void BadgeItemPresenterV2::SetTier(int tier)
{
    if (auto* mask = _badgeIconMask.Get())
        mask->SetSprite(tier == 2 ? _tier2.MaskSprite : _tier3.MaskSprite);
    BadgeLooks::Show(_badgeTier2Decor.Get(), tier == 2);
    BadgeLooks::Show(_badgeTier3Decor.Get(), tier == 3);
    // The number comes from the argument, not from the badge: SetTier(2) with a maximum of 3 gives
    // "Name (2/3)", whatever CurrentTier says.
    if (_badgeData && _badgeData->HasTier())
        if (auto* name = _name.Get())
            name->SetText(_badgeData->Name + " (" + std::to_string(tier) + "/" +
                          std::to_string(_badgeData->MaxPossibleTier) + ")");
}

void BadgeItemPresenterV2::PlayBadgeUnlockAnimation()
{
    auto* animator = _animator.Get();
    if (!animator)
        return;
    animator->SetTrigger("trigUnlock");
    engine::Ref<BadgeItemPresenterV2> self{this};
    // The real look waits one second for the unlock animation. The tile may be gone by then, so
    // the subscription ends with it and the reference is checked again.
    engine::rx::Timer(1.0).TakeUntilDestroy(this).Subscribe([self](const int64_t&) {
        if (auto* tile = self.Get()) {
            tile->PlayShineAnimation();
            tile->ApplyRealLook();
        }
    });
}

void BadgeItemPresenterV2::PlayShineAnimation()
{
    if (auto* animator = _animator.Get())
        animator->SetTrigger("trigShining");
}

void BadgeItemPresenterV2::OnEnable()
{
    // Looked up on each enable, since the animator is not among the public references to be wired
    // up.
    _animator = engine::Ref<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
}

void BadgeItemPresenterV2::LateUpdate()
{
    auto* rect = _myRect.Get();
    // Layouts place a new tile after this phase: where it stands in the frame it was built is not
    // where the trainee will see it.
    if (!rect || !_badgeData || engine::Time::frameCount() <= _constructedFrame)
        return;
    const auto view = _badgeData->GetViewStatus();
    // Only a changed Progress badge that has not been viewed goes on; this cheap test comes before
    // the visibility check, which would otherwise run in every frame.
    if (!_badgeData->statusHasChanged || _badgeData->GetCategory() != BadgeCategory::Progress ||
        (view != BadgeUnlockView::UNVIEWED && view != BadgeUnlockView::NOTIFIED))
        return;
    if (!RendererExtensions::IsFullyVisibleFrom(rect))
        return;
    auto* session = PersistentService::Instance();
    if (session)
        if (const auto& badges = session->GetBadgesModel()) {
            // The model is updated before the signals below are raised, so listeners that read it
            // find the new state.
            badges->UpdateBadgeViewStatus(*_badgeData, BadgeUnlockView::VIEWED);
            badges->ClearBadgesChanged();
        }
    // Clearing this flag makes the whole sequence run once per change; the next frame stops at the
    // test above.
    _badgeData->statusHasChanged = false;
    _badgeData->IsNotified = false;
    if (session)
        session->OnNewBadgeAwarded.Raise({});
    // At tier 1 the tile enters the animation from the locked look, and the timer brings the
    // unlocked one.
    if (_badgeData->CurrentTier == 1)
        OnUnLockedItem(BadgeUnlockStatus::LOCK);
    if (session && session->OnCloseNotificationNewBadgeAwarded.HasListeners())
        session->OnCloseNotificationNewBadgeAwarded.Raise();
    PlayBadgeUnlockAnimation();
}

void BadgeItemPresenterV2::OnDisable()
{
    // A tile switched off during the one-second wait takes its real look at once. This also ends
    // the locked look that Construct left on Proficiency and unseen Progress tiles.
    ApplyRealLook();
}

void BadgeItemPresenterV2::OnDestroy()
{
    if (auto* icon = _icon.Get())
        icon->SetSprite(nullptr);
    if (auto* locked = _lockedFX.Get())
        locked->SetSprite(nullptr);
}
