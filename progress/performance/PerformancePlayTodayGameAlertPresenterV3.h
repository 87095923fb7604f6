#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"

namespace engine {
class GameObject;
}

// The mark on the play-today button: on from the first reminder that asks for it, for good.
class PerformancePlayTodayGameAlertPresenterV3 : public engine::Component {
public:
    engine::Ref<engine::GameObject> _alertButton;

    void OnPlayTodayGameAlert(bool isAlert);
    bool IsAlert() const { return _isAlert; }

protected:
    void Start() override;
    void OnDisable() override;

private:
    bool _isAlert{false};
    engine::Connection _reminder;
};
