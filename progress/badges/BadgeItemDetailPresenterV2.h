/*
 * Declares a card component that receives one badge and a position number through Construct, and
 * takes later status updates through UpdateItemStatus and OnUnLockedItem. The public references
 * are the widgets to be wired up from outside, while the private members hold what the card keeps
 * for itself. OnUserWantToUpdateBadgeStatus is the card's outlet to its listeners.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rx/Subscription.h"
#include "model/badges/BadgeEnums.h"
#include "progress/badges/BadgeChangeStateEvent.h"

#include <memory>

namespace engine {
class Button;
class Image;
class Shadow;
class Text;
} // namespace engine
struct BadgeData;

// One detail card of the badges screen: picture, name, description, module line, award line and,
// for Application badges, the button that asks to activate or complete the badge.
class BadgeItemDetailPresenterV2 : public engine::Component {
public:
    engine::Ref<engine::Image> _badgeIcon;
    engine::Ref<engine::Text> _badgeModuleName;
    engine::Ref<engine::Text> _badgeCrossModuleName;
    engine::Ref<engine::Text> _badgeName;
    engine::Ref<engine::Text> _badgeDescription;
    engine::Ref<engine::Text> _badgeAwardedDate;
    engine::Ref<engine::Text> _badgeNotComplete;
    engine::Ref<engine::Image> _lockedFX;
    engine::Ref<engine::Image> _unlockedFX;
    engine::Ref<engine::Image> _activeStateOverlay;
    engine::Ref<engine::Shadow> _snapedFX;
    engine::Ref<engine::Button> _badgeStatusButton;

    BadgeChangeStateEvent OnUserWantToUpdateBadgeStatus;

    void Construct(std::shared_ptr<BadgeData> data, int numberOrder);
    void UpdateItemStatus();
    void OnUnLockedItem(BadgeUnlockStatus status);

    int NumberOrder() const { return _numberOrder; }
    // Returns a reference to the card's own pointer, so copy it if the badge has to outlive the
    // card.
    const std::shared_ptr<BadgeData>& GetBadgeData() const { return _badgeData; }
    // Null when no shadow is wired up, so callers have to check it.
    engine::Shadow* SnapFX() const { return _snapedFX.Get(); }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    int _numberOrder{0};
    std::shared_ptr<BadgeData> _badgeData;
    engine::Ref<engine::Text> _badgeStateButtonActivateText;
    engine::Ref<engine::Text> _badgeStateButtonCompleteText;
    engine::rx::Subscription _statusClicks;
};
