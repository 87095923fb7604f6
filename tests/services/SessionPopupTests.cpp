/*
 * Feeds download failures to a PersistentService and checks where each one ends up: with a
 * listener on OnDownloadErrorEvent, in a request for the login scene, or held until a popup
 * appears. The longer tests build a driver on a temporary device folder, create the service
 * object, step the driver once and then call the exception handlers directly with an error and a
 * retry callback. The results are read back from the log, the recorded analytics calls, the scene
 * load requests and the popup itself.
 */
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
#include <stdexcept>
#include <string>
#include <vector>

using engine::GameObject;

TEST(RetryDownloadPopup, ShowsOnTheSessionsDownloadErrorAndItsRetryRunsTheLastAction)
{
    // The lambda's `auto&` return type hands the helper the session's own event; plain `auto`
    // would try to return a copy, and a listener on a copy would not hear the session.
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
    // The body goes into the second WebError argument, so a log entry or analytics call that
    // copied that text would contain the phrase searched for at the end.
    auto failure = [&](int status) {
        return std::make_exception_ptr(WebError("HTTP " + std::to_string(status), "HTTP\n" + body, status));
    };

    // Without a popup a retryable failure is logged; its retry waits for the next popup.
    session->DownloadDataExceptionHandler(failure(500), [] {});
    EXPECT_TRUE(driver.log().Contains(engine::LogType::Error, "DownloadDataExceptionHandler::Invalid case"));
    int offered = 0;
    // The listener joins after the 500, which therefore stays out of the count: statuses 0 and 503
    // and the plain runtime_error, which has no status, make 3.
    auto token = session->OnDownloadErrorEvent.Add([&](std::function<void()>) { ++offered; });
    session->DownloadDataExceptionHandler(failure(0), [] {});
    session->DownloadDataExceptionHandler(failure(503), [] {});
    session->DownloadDataExceptionHandlerV2(std::make_exception_ptr(std::runtime_error("archive")), [] {});
    EXPECT_EQ(offered, 3);
    // Checked before the 401 is raised, so the "Login" request found afterwards can only come from
    // that failure.
    EXPECT_TRUE(engine::SceneManager::LoadRequests().empty());

    session->DownloadDataExceptionHandler(failure(401), [] {});
    EXPECT_EQ(offered, 3);
    EXPECT_EQ(engine::SceneManager::LoadRequests(), std::vector<std::string>{"Login"})
        << "a refused token on a data load signs out";
    auto attributes = sdk.CallsOf("SetCustomUserAttribute");
    // This must be an ASSERT, because calling back() on an empty list is undefined.
    ASSERT_FALSE(attributes.empty());
    const std::string breadcrumb = attributes.back()["value"];
    EXPECT_NE(breadcrumb.find("DownloadDataExceptionHandler: status 401"), std::string::npos) << breadcrumb;
    for (const auto& call : sdk.calls())
        EXPECT_EQ(call.dump().find("personal answer body"), std::string::npos) << call.dump();
    for (const auto& entry : driver.log().Entries())
        EXPECT_EQ(entry.message.find("personal answer body"), std::string::npos) << entry.message;
    // The listener holds a reference to the local counter, so it is removed while that counter
    // still exists.
    session->OnDownloadErrorEvent.Remove(token);
}

TEST(RetryDownloadPopup, AFailureRaisedBeforeAnyPopupListensIsShownByTheNextPopupOnce)
{
    platform::testing::TestDevice device;
    engine::ApplicationInfo info;
    info.persistentDataPath = device.folder().string() + "/data";
    engine::testing::TestDriver driver(info);
    engine::testing::UiDriver ui{driver};
    auto* session = GameObject::Create("PersistentService")->AddComponent<PersistentService>();
    driver.Step();
    // The first "Main" is still loading when the profile's failure comes: nothing listens yet.
    std::vector<std::string> ran;
    // Two failures arrive with nobody listening, and the second replaces the first: "stale" must
    // not appear in ran.
    session->DownloadDataExceptionHandlerV2(std::make_exception_ptr(std::runtime_error("basic information")),
                                            [&] { ran.push_back("stale"); });
    session->DownloadDataExceptionHandler(std::make_exception_ptr(WebError("HTTP 503", "HTTP\n", 503)),
                                          [&] { ran.push_back("profile"); });
    auto makePopup = [&](const char* name) {
        auto* object = uitest::MakeRect(name, uitest::MakeCanvas(), 0, 0, 1080, 1920);
        auto* group = object->AddComponent<engine::CanvasGroup>();
        // Starting at 0 means the alpha of 1 checked later has to come from the popup showing
        // itself.
        group->SetAlpha(0);
        auto* retry = uitest::MakeImage("Retry", object, 340, 800, 400, 150);
        auto* popup = object->AddComponent<RetryDownloadPopup>();
        // The button and the group are assigned before the step, so the popup already has both
        // when the driver first runs it.
        popup->_retryButton = retry->gameObject()->AddComponent<engine::Button>();
        popup->_retryPopupCanvasGroup = group;
        driver.Step();
        return popup;
    };
    auto* popup = makePopup("Popup");
    driver.Advance(0.3);
    EXPECT_TRUE(popup->HasRetry());
    EXPECT_EQ(popup->_retryPopupCanvasGroup->alpha(), 1);
    // The tap goes to the button by its object path, so the names given in makePopup matter here.
    ASSERT_TRUE(ui.Tap("Canvas/Popup/Retry"));
    EXPECT_EQ(ran, std::vector<std::string>{"profile"}) << "the last failure's retry, once shown";
    EXPECT_FALSE(makePopup("Later")->HasRetry()) << "taken by the first popup";

    // A sign-out drops a retry nobody saw: it belonged to the models the reset replaced.
    engine::Destroy(popup->gameObject());
    // Both popups must be gone before the next failure, or one still listening could take the
    // retry and leave nothing for the reset to drop.
    engine::Destroy(engine::GameObject::Find("Later"));
    driver.Step();
    session->DownloadDataExceptionHandlerV2(std::make_exception_ptr(std::runtime_error("archive")), [] {});
    session->ResetPersistentData(false, false);
    // Without the reset this popup would pick up the waiting retry, as "Popup" did above.
    EXPECT_FALSE(makePopup("AfterSignOut")->HasRetry());
}
