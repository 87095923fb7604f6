/*
 * Holds the null-tolerant helpers through which tiles and cards switch their parts, and the
 * mapping from a status to a card's look. ApplyCardStatus first settles the button, then tint and
 * effects, using the other helpers.
 */
#include "progress/badges/BadgeLooks.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void BadgeLooks::Show(engine::Graphic* graphic, bool shown)
{
    // Switches only this component; the object and its children stay active, unlike with SetShown.
    if (graphic)
        graphic->SetEnabled(shown);
}

void BadgeLooks::SetShown(engine::Component* part, bool shown)
{
    if (part)
        part->gameObject()->SetActive(shown);
}

engine::Text* BadgeLooks::ChildText(engine::Button* button, const char* name)
{
    auto* child = button ? button->transform()->Find(name) : nullptr;
    return child ? child->gameObject()->GetComponent<engine::Text>() : nullptr;
}

void BadgeLooks::ApplyCardStatus(BadgeUnlockStatus status, const CardParts& parts)
{
    switch (status) {
    case BadgeUnlockStatus::COMPLETED:
        SetShown(parts.statusButton, false);
        break;
    case BadgeUnlockStatus::ACTIVATED:
    case BadgeUnlockStatus::LOCK:
        // Only the texts are switched, not the button itself: a card that hid its button because
        // the badge is not an Application badge must keep it hidden.
        if (parts.statusButton) {
            SetShown(parts.activateText, status == BadgeUnlockStatus::LOCK);
            SetShown(parts.completeText, status == BadgeUnlockStatus::ACTIVATED);
        }
        break;
    default:
        // Leaves before the tint and effects below, which would otherwise treat an unknown status
        // as unlocked.
        return;
    }
    const bool unlocked = status != BadgeUnlockStatus::LOCK;
    if (parts.icon)
        parts.icon->SetColor(unlocked ? kUnlockedTint : kLockedTint);
    Show(parts.unlockedFX, unlocked);
    Show(parts.lockedFX, !unlocked);
    Show(parts.activeStateOverlay, status == BadgeUnlockStatus::ACTIVATED);
}
