#pragma once

#include "engine/Ref.h"
#include "model/badges/BadgeEnums.h"
#include "progress/badges/BadgeDetailCard.h"

#include <memory>

namespace engine {
class Text;
}
struct BadgeData;

// One detail card of the badges screen: picture, name, description, module line, award line and,
// for Application badges, the button that asks to activate or complete the badge.
class BadgeItemDetailPresenterV2 : public BadgeDetailCard {
public:
    engine::Ref<engine::Text> _badgeModuleName;
    engine::Ref<engine::Text> _badgeCrossModuleName;

    void Construct(std::shared_ptr<BadgeData> data, int numberOrder);
    // The award line, then the look.
    void UpdateItemStatus() override;
    void OnUnLockedItem(BadgeUnlockStatus status);
};
