#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "model/badges/BadgeEnums.h"
#include "progress/badges/BadgeTier.h"

#include <cstdint>
#include <memory>

namespace engine {
class Animator;
class Image;
class RectTransform;
class Text;
} // namespace engine
struct BadgeData;

// One badge tile: picture and name in the look of the badge's status and tier. A Progress tile
// plays the unlock animation the first time it is fully on screen after its badge changed, and
// tells the backend the badge was seen.
class BadgeItemPresenterV2 : public engine::Component {
public:
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Image> _lockedFX;
    engine::Ref<engine::Image> _unlockedFX;
    engine::Color _lockedTextColor{0.6f, 0.6f, 0.6f, 1};
    engine::Color _unLockedTextColor{engine::Color::white()};
    engine::Ref<engine::Image> _activeStateOverlay;
    engine::Ref<engine::Image> _badgeTier2Decor;
    engine::Ref<engine::Image> _badgeTier3Decor;
    engine::Ref<engine::Image> _badgeIconMask;
    BadgeTier _tier2;
    BadgeTier _tier3;

    void Construct(std::shared_ptr<BadgeData> data, int numberOrder);
    void Construct(int numberOrder) { _numberOrder = numberOrder; }
    void UpdateItemStatus();
    void OnUnLockedItem(BadgeUnlockStatus status);
    void SetTier(int tier);
    void PlayBadgeUnlockAnimation();
    void PlayShineAnimation();
    void DebugLevel2() { SetTier(2); }
    void DebugLevel3() { SetTier(3); }

    int NumberOrder() const { return _numberOrder; }
    void SetNumberOrder(int numberOrder) { _numberOrder = numberOrder; }
    const std::shared_ptr<BadgeData>& GetBadgeData() const { return _badgeData; }
    void SetBadgeData(std::shared_ptr<BadgeData> data) { _badgeData = std::move(data); }

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyRealLook();

    int _numberOrder{0};
    engine::Ref<engine::Animator> _animator;
    std::shared_ptr<BadgeData> _badgeData;
    engine::Ref<engine::RectTransform> _myRect;
    int64_t _constructedFrame{0};
};
