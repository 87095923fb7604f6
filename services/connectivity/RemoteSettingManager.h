#pragma once

#include "engine/Signal.h"
#include "foundation/SceneSingleton.h"

#include <string>

// Holds the remote flag that turns the Wi-Fi reminder on. Ready once the first values arrived.
class RemoteSettingManager : public SceneSingleton<RemoteSettingManager> {
public:
    inline static const std::string EnableWifiNotificationKey = "EnableWifiNotification";

    bool EnableWifiNotification{false};
    bool Ready{false};

    void SetDefaultRemoteSettingValue() { EnableWifiNotification = false; }

protected:
    void Start() override;

private:
    void OnRemoteUpdated();

    engine::Connection _updates;
};
