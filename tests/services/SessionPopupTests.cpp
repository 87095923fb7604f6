#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/SceneManager.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/web/WebError.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/testing/TestDevice.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/session/PersistentService.h"
#include "services/session/RetryDownloadPopup.h"
#include "tests/engine/UiScene.h"
#include "tests/services/RetryPopupTestSupport.h"

#include <gtest/gtest.h>

using engine::GameObject;

TEST(RetryDownloadPopup, ShowsOnTheSessionsDownloadErrorAndItsRetryRunsTheLastAction)
{
    ExpectRetryPopupRunsTheLastAction<RetryDownloadPopup>(
        [](PersistentService & s) -> auto& { return s.OnDownloadErrorEvent; });
}

TEST(PersistentServiceRoutes, DataFailuresOfferARetryOrSignOutAndTellAnalyticsOnlyTheStatus)
{
    platform::testing::TestDevice device;
    engine::ApplicationInfo info;
    info.persistentDataPath = device.folder().string() + "/data";
    engine::testing::TestDriver driver(info);
    engine::SceneManager::RegisterScene("Login", [](engine::Scene&) {});
    platform::AnalyticsSdk sdk(device.folder().string() + "/analytics", "key");
    GameObject::Create("Analytics")->AddComponent<AnalyticsServiceHelper>();
    auto* session = GameObject::Create("PersistentService")->AddComponent<PersistentService>();
    driver.Step();
    const std::string body = R"({"detail":"personal answer body"})";
    auto failure = [&](int status) {
        return std::make_exception_ptr(WebError("HTTP " + std::to_string(status), "HTTP\n" + body, status));
    };

    // Without a popup a retryable failure is only logged.
    session->DownloadDataExceptionHandler(failure(500), [] {});
    EXPECT_TRUE(driver.log().Contains(engine::LogType::Error, "DownloadDataExceptionHandler::Invalid case"));
    int offered = 0;
    auto token = session->OnDownloadErrorEvent.Add([&](std::function<void()>) { ++offered; });
    session->DownloadDataExceptionHandler(failure(0), [] {});
    session->DownloadDataExceptionHandler(failure(503), [] {});
    session->DownloadDataExceptionHandlerV2(std::make_exception_ptr(std::runtime_error("archive")), [] {});
    EXPECT_EQ(offered, 3);
    EXPECT_TRUE(engine::SceneManager::LoadRequests().empty());

    session->DownloadDataExceptionHandler(failure(401), [] {});
    EXPECT_EQ(offered, 3);
    EXPECT_EQ(engine::SceneManager::LoadRequests(), std::vector<std::string>{"Login"})
        << "a refused token on a data load signs out";
    auto attributes = sdk.CallsOf("SetCustomUserAttribute");
    ASSERT_FALSE(attributes.empty());
    const std::string breadcrumb = attributes.back()["value"];
    EXPECT_NE(breadcrumb.find("DownloadDataExceptionHandler: status 401"), std::string::npos) << breadcrumb;
    for (const auto& call : sdk.calls())
        EXPECT_EQ(call.dump().find("personal answer body"), std::string::npos) << call.dump();
    for (const auto& entry : driver.log().Entries())
        EXPECT_EQ(entry.message.find("personal answer body"), std::string::npos) << entry.message;
    session->OnDownloadErrorEvent.Remove(token);
}
