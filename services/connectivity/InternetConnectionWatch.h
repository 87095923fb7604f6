#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rx/Event.h"
#include "services/connectivity/InternetConnectionPopup.h"
#include "services/connectivity/InternetConnectionService.h"

// The scene's binding of the no-connection popup to the connectivity service: the popup shows
// while the backend does not answer and hides once it does. It also starts the watch when it
// starts, since nothing else in the running app does; after a failed probe only the popup's retry
// starts it again.
class InternetConnectionWatch : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<InternetConnectionPopup> _popup;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnReachableChange(bool reachable);

    engine::Ref<InternetConnectionService> _service;
    engine::rx::EventToken _token;
};
