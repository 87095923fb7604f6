/*
 * Probes the network with a GET request and raises an event when the result changes.
 * RetryCheckInternet starts a timer, each tick sends a probe, and OnProbeEnded updates the flag,
 * which starts as reachable. A failed probe also ends the timer, so scheduled probing rests until
 * RetryCheckInternet is called again.
 */
#include "services/connectivity/InternetConnectionService.h"

#include "engine/Debug.h"
#include "services/ApiService.h"

#include <exception>

void InternetConnectionService::RetryCheckInternet()
{
    _schedule.Dispose();
    engine::Ref<InternetConnectionService> self(this);
    _schedule = engine::rx::Timer(0, _checkInternetRepeatRate).Subscribe([self](int64_t) {
        if (auto* s = self.Get())
            s->CheckLossInternetConnection();
    });
    _schedule.AddTo(this);
}

void InternetConnectionService::CheckLossInternetConnection()
{
    // The routine probe while online says nothing; the line marks a probe for a lost connection.
    if (!_isInternetAvailable)
        engine::Debug::Log("Check the Internet connection");
    // A probe still in flight is given up first, so _request refers to the newest one.
    ReleaseRequest();
    _pingUrl = CurrentPingUrl();
    engine::Ref<InternetConnectionService> self(this);
    _request = platform::http::HttpRequest::Create(_pingUrl, platform::http::HttpMethod::Get,
                                                   [self](platform::http::HttpRequest& r, auto*) {
                                                       // The callback can also come before the request is
                                                       // done; only a finished or failed one counts as a
                                                       // result.
                                                       if (!r.IsDone())
                                                           return;
                                                       if (auto* s = self.Get())
                                                           s->OnProbeEnded(r);
                                                   });
    _request->SetConnectTimeout(_timeout);
    try {
        _request->Send();
    } catch (const std::exception& e) {
        // A fallback address the transport refuses counts as no connection.
        engine::Debug::LogWarning(std::string("Probe not sent: ") + e.what());
        _request->Abort();
    }
}

void InternetConnectionService::OnProbeEnded(platform::http::HttpRequest& request)
{
    if (request.state() == platform::http::HttpRequestState::Finished) {
        if (!_isInternetAvailable) {
            _isInternetAvailable = true;
            OnInternetReachableChange.Raise(true);
        }
    } else {
        if (_isInternetAvailable) {
            _isInternetAvailable = false;
            OnInternetReachableChange.Raise(false);
        }
        _schedule.Dispose();
        engine::Debug::LogWarning("Can not access the internet");
    }
    // A listener may have started another probe during Raise, so the member is released only if it
    // still holds the request that ended here.
    if (_request.get() == &request)
        ReleaseRequest();
}

std::string InternetConnectionService::CurrentPingUrl() const
{
    // No slash is added between the two parts, so APIDomain() has to end with one.
    if (auto* api = ApiService::Instance(); api && !api->APIDomain().empty())
        return api->APIDomain() + "NetworkHelper/ping";
    return _fallbackPingUrl;
}

void InternetConnectionService::ReleaseRequest()
{
    // The member is emptied before Release, so a call that comes back in during it finds nothing
    // to release twice.
    if (auto request = std::exchange(_request, nullptr))
        request->Release();
}

void InternetConnectionService::OnDestroy()
{
    ReleaseRequest();
    _schedule.Dispose();
    SceneSingleton::OnDestroy();
}
