#pragma once

#include "engine/testing/TestDriver.h"
#include "platform/http/HttpClient.h"

#include <chrono>
#include <functional>

namespace http_test {

// Frames run instantly under the test driver, so waiting on the network is bounded in real time.
inline bool PumpUntil(engine::testing::TestDriver& driver, const std::function<bool()>& done,
                      double realSeconds = 10)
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

} // namespace http_test
