#pragma once

#include "engine/Component.h"

namespace platform {

// Stand-in for the eye-and-head animation add-on's animator: on a real character it turns eyes and
// head towards the look controller's target. Headless it only marks where the add-on sits.
class EyeAndHeadAnimator : public engine::Component {
public:
    bool initialized() const { return _initialized; }

protected:
    void Awake() override { _initialized = true; }

private:
    bool _initialized{false};
};

} // namespace platform
