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

// One card of the application-badges screen (and of the performance screen's badge strip):
// picture, name with its tier progress, the next tier's goal, the award line and the button that
// asks to activate or complete the badge.
class BadgeItemDetailPresenterV3 : public engine::Component {
public:
    engine::Ref<engine::Image> _badgeIcon;
    engine::Ref<engine::Text> _badgeName;
    engine::Ref<engine::Text> _badgeAwardedDate;
    engine::Ref<engine::Text> _badgeNotComplete;
    engine::Ref<engine::Text> _badgeDescription;
    engine::Ref<engine::Image> _lockedFX;
    engine::Ref<engine::Image> _unlockedFX;
    engine::Ref<engine::Image> _activeStateOverlay;
    engine::Ref<engine::Shadow> _snapedFX;
    engine::Ref<engine::Button> _badgeStatusButton;

    BadgeChangeStateEvent OnUserWantToUpdateBadgeStatus;

    // Fills the card; nothing happens without a signed-in session.
    void Construct(std::shared_ptr<BadgeData> data, int numberOrder);
    void UpdateItemStatus();
    void OnUnLockedItem(BadgeUnlockStatus unlockStatus);

    engine::Shadow* SnapFX() const { return _snapedFX.Get(); }
    int NumberOrder() const { return _numberOrder; }
    const std::shared_ptr<BadgeData>& GetBadgeData() const { return _badgeData; }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Text> _badgeStateButtonActivateText;
    engine::Ref<engine::Text> _badgeStateButtonCompleteText;
    int _numberOrder{0};
    std::shared_ptr<BadgeData> _badgeData;
    engine::rx::Subscription _statusClicks;
};
