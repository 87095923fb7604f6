#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

#include <string>
#include <vector>

namespace platform {

// Stand-in for the eye-and-head add-on's look controller: it keeps the mode it was asked for and
// records every call, so tests see where a character looks.
class LookTargetController : public engine::Component {
public:
    enum class Mode { LookingAroundIdly, LookingAtPlayer };

    struct Call {
        std::string name; // "LookAtPlayer" or "LookAroundIdly"
        float duration{0};
        float headLatency{0};
    };

    // Looks at the player's eye centre for `duration` seconds (-1: until told otherwise), the head
    // following the eyes after `headLatency` seconds.
    void LookAtPlayer(float duration = -1, float headLatency = 0.075f)
    {
        _mode = Mode::LookingAtPlayer;
        _calls.push_back({"LookAtPlayer", duration, headLatency});
    }
    void LookAroundIdly()
    {
        _mode = Mode::LookingAroundIdly;
        _calls.push_back({"LookAroundIdly", 0, 0});
    }

    engine::Transform* playerEyeCenter() const { return _playerEyeCenter.Get(); }
    void SetPlayerEyeCenter(engine::Transform* t) { _playerEyeCenter = engine::Ref<engine::Transform>(t); }

    Mode mode() const { return _mode; }
    const std::vector<Call>& calls() const { return _calls; }

private:
    Mode _mode{Mode::LookingAroundIdly};
    engine::Ref<engine::Transform> _playerEyeCenter;
    std::vector<Call> _calls;
};

} // namespace platform
