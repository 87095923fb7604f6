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

// What every badge detail card is: the parts its template sets, the badge and number it was given,
// the award line, the status button that asks to activate or complete the badge, and the look of
// the badge's status. A card refreshes itself when enabled and once more a frame after it starts,
// and lets its pictures go when destroyed.
class BadgeDetailCard : public engine::Component {
public:
    engine::Ref<engine::Image> _badgeIcon;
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

    virtual void UpdateItemStatus() = 0;

    int NumberOrder() const { return _numberOrder; }
    const std::shared_ptr<BadgeData>& GetBadgeData() const { return _badgeData; }
    engine::Shadow* SnapFX() const { return _snapedFX.Get(); }

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // Keeps the badge and number and shows the badge's picture (on the locked overlay too) and its
    // description; false without a badge.
    bool Fill(std::shared_ptr<BadgeData> data, int numberOrder);
    // The award date when the badge has one, else the not-completed label.
    void ShowAwardLine();
    // An Application badge not yet completed offers the button (shown again first when
    // `showWhenOffered`); any other hides it. Then finds the button's two texts.
    void WireStatusButton(bool showWhenOffered);
    void ApplyLook(BadgeUnlockStatus status);

private:
    int _numberOrder{0};
    std::shared_ptr<BadgeData> _badgeData;
    engine::Ref<engine::Text> _badgeStateButtonActivateText;
    engine::Ref<engine::Text> _badgeStateButtonCompleteText;
    engine::rx::Subscription _statusClicks;
};
