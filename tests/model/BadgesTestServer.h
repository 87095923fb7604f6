#pragma once

#include "ApiServiceSupport.h"
#include "DownloaderSupport.h"
#include "devserver/BadgeRoutes.h"
#include "devserver/DevServer.h"
#include "devserver/LearningRoutes.h"
#include "devserver/PerformanceRoutes.h"
#include "engine/GameObject.h"
#include "model/content/MediaPlaceholders.h"
#include "platform/testing/TestDevice.h"
#include "services/ApiService.h"

#include <gtest/gtest.h>
#include <optional>

namespace model_test {

// The badges, performance, knowledge-base and learning routes of the devserver behind a
// configured backend client, with a deterministic engine and a scratch data folder.
class ProgressModelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Start();
        api = CreateTestApiService(server.BaseUrl());
    }

    std::string DataFolder() const { return device.folder().string(); }
    bool Pump(const std::function<bool()>& done) { return PumpUntil(driver, done); }

    template <class T> std::pair<std::optional<T>, std::exception_ptr> Await(engine::rx::Observable<T> stream)
    {
        auto result = std::make_shared<std::pair<std::optional<T>, std::exception_ptr>>();
        auto ended = std::make_shared<bool>(false);
        stream.Subscribe([result, ended](const T& v) { result->first = v, *ended = true; },
                         [result, ended](std::exception_ptr e) { result->second = e, *ended = true; });
        EXPECT_TRUE(Pump([&] { return *ended; }));
        return *result;
    }

    // A user id with characters that would change a URL's shape if they went in raw.
    const std::string kUser = "ann b&c=1";
    devserver::DevServer server;
    devserver::BadgeRoutes badgeRoutes{server, "/api/"};
    devserver::PerformanceRoutes performanceRoutes{server, "/api/"};
    devserver::LearningRoutes learningRoutes{server, "/api/"};
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    ApiService* api{nullptr};
    // The session's media map the models share.
    std::shared_ptr<model::MediaPlaceholders> media = std::make_shared<model::MediaPlaceholders>();
};

} // namespace model_test
