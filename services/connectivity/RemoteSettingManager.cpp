#include "services/connectivity/RemoteSettingManager.h"

#include "platform/remoteconfig/RemoteConfig.h"

void RemoteSettingManager::Start()
{
    SetDefaultRemoteSettingValue();
    Ready = false;
    auto* config = platform::RemoteConfig::Current();
    if (!config)
        return;
    engine::Ref<RemoteSettingManager> self(this);
    _updates = config->OnUpdated().Connect([self] {
        if (auto* s = self.Get())
            s->OnRemoteUpdated();
    });
    // The service fetches by itself when the app starts; the stand-in is asked to.
    config->Fetch();
}

void RemoteSettingManager::OnRemoteUpdated()
{
    if (auto* config = platform::RemoteConfig::Current())
        EnableWifiNotification = config->GetBool(EnableWifiNotificationKey);
    Ready = true;
}
