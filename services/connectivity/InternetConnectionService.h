#pragma once

#include "engine/rx/Rx.h"
#include "foundation/SceneSingleton.h"
#include "platform/http/HttpRequest.h"

#include <memory>
#include <string>

// Watches whether the backend answers: a plain GET of "{API base}NetworkHelper/ping" at once and
// then every few seconds once RetryCheckInternet starts it. Any answer, whatever its status,
// counts as reachable; the first probe without one stops the schedule until the next retry.
class InternetConnectionService : public SceneSingleton<InternetConnectionService> {
public:
    // Set in the scene.
    float _checkInternetRepeatRate{10};
    float _timeout{5};
    // Probed while no backend client with an API base exists (a setting).
    std::string _fallbackPingUrl{"https://www.example.com/"};

    // Raised with the new result when a probe's result differs from the last one.
    engine::rx::Event<bool> OnInternetReachableChange;

    bool IsInternetAvailable() const { return _isInternetAvailable; }
    // The URL of the last probe.
    const std::string& pingUrl() const { return _pingUrl; }

    // Cancels the scheduled probes and schedules one now and then one every repeat period.
    void RetryCheckInternet();
    // One probe.
    void CheckLossInternetConnection();

protected:
    void OnDestroy() override;

private:
    // Built from the API base current at each probe: the base is chosen at sign-in, after this
    // service starts.
    std::string CurrentPingUrl() const;
    void OnProbeEnded(platform::http::HttpRequest& request);
    void ReleaseRequest();

    bool _isInternetAvailable{true};
    std::string _pingUrl;
    std::shared_ptr<platform::http::HttpRequest> _request;
    engine::rx::Subscription _schedule;
};
