/*
 * Connects the popup to the service's reachability event and starts the probing; the listener is
 * removed again when this component is destroyed.
 */
#include "services/connectivity/InternetConnectionWatch.h"

#include "engine/Debug.h"

void InternetConnectionWatch::Start()
{
    // A popup that lost to the one kept across scene loads goes with its object.
    if (!_popup || InternetConnectionPopup::Instance() != _popup.Get())
        return;
    InternetConnectionService* service = InternetConnectionService::Instance();
    if (!service) {
        engine::Debug::LogError("No connectivity service: the connection is not watched", this);
        return;
    }
    _service = service;
    engine::Ref<InternetConnectionWatch> self(this);
    // Added before RetryCheckInternet, so the result of the first probe is heard.
    _token = service->OnInternetReachableChange.Add([self](bool reachable) {
        if (auto* watch = self.Get())
            watch->OnReachableChange(reachable);
    });
    // The event reports only changes, so a connection already lost by now has to be shown from
    // here.
    if (!service->IsInternetAvailable())
        OnReachableChange(false);
    service->RetryCheckInternet();
}

void InternetConnectionWatch::OnReachableChange(bool reachable)
{
    if (auto* popup = _popup.Get())
        popup->ShowPopup(!reachable);
}

void InternetConnectionWatch::OnDestroy()
{
    if (auto* service = _service.Get())
        service->OnInternetReachableChange.Remove(_token);
    _token = {};
}
