#pragma once

#include "devserver/ContentArchive.h"
#include "engine/testing/TestDriver.h"
#include "model/ports/DownloadErrorRoute.h"
#include "platform/http/HttpClient.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace model_test {

// Frames run instantly under the test driver, so waiting on the network is bounded in real time.
inline bool PumpUntil(engine::testing::TestDriver& driver, const std::function<bool()>& done,
                      double realSeconds = 20)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        platform::http::HttpClient::Current().Poll(5);
        driver.Step();
    }
    return true;
}

// Bytes that do not compress, so an archive keeps its size.
inline std::string Noise(size_t size, uint32_t seed)
{
    return devserver::ContentArchive::Incompressible(size, seed);
}

// Records what reached the session's download-error route.
class RecordingErrorRoute : public model::DownloadErrorRoute {
public:
    void OnDownloadFailed(const model::DownloadFailure& failure, std::function<void()> retry) override
    {
        failures.push_back(failure);
        lastRetry = std::move(retry);
    }
    std::vector<model::DownloadFailure> failures;
    std::function<void()> lastRetry;
};

} // namespace model_test
