#pragma once

#include "engine/Component.h"

// On the CongratsBadge panel: whenever the panel is shown it hides itself and the navigation goes
// straight back to the panel recorded as current.
class BadgeCongratsShower : public engine::Component {
protected:
    void OnEnable() override;
};
