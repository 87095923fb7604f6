#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
}
struct BadgeData;

// The mark on the navigation bar's Performance button: it shows what the last play-today reminder
// or badge event said, while enabled.
class PerformanceAlertPresenterV3 : public engine::Component {
public:
    engine::Ref<engine::GameObject> _alertButton;

    void OnPerformanceAlert(bool isAlert);
    void OnBadgeUnlocked(const std::vector<std::shared_ptr<BadgeData>>& badgesAwarded);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connection _reminder;
    engine::Connection _awarded;
    engine::Connection _announced;
};
