#pragma once

#include "model/badges/BadgeEnums.h"
#include "progress/badges/BadgeDetailCard.h"

#include <memory>

struct BadgeData;

// One card of the application-badges screen (and of the performance screen's badge strip):
// picture, name with its tier progress, the next tier's goal, the award line and the button that
// asks to activate or complete the badge.
class BadgeItemDetailPresenterV3 : public BadgeDetailCard {
public:
    // Fills the card; nothing happens without a signed-in session.
    void Construct(std::shared_ptr<BadgeData> data, int numberOrder);
    // The look alone: a completed card rewrites its award line in the look.
    void UpdateItemStatus() override;
    void OnUnLockedItem(BadgeUnlockStatus unlockStatus);
};
