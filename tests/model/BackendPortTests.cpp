/*
 * Checks the port through which the models reach the backend, with and without an ApiService
 * behind it. The port is built without being handed a client, so its answers follow whichever
 * client exists at the time of the call. The last test puts a CoreGameModel on a port without a
 * client and checks that its load ends in the session's failure route.
 */
#include "CoreGameModelSupport.h"
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "model/ports/BackendUnavailable.h"
#include "platform/testing/TestDevice.h"
#include "services/ApiServiceBackend.h"

#include <gtest/gtest.h>

namespace {

// Ends the stream and says how it failed; empty when it delivered.
std::string FailureOf(engine::testing::TestDriver& driver, engine::rx::Observable<std::string> stream)
{
    std::string failure;
    bool ended = false;
    // The callbacks write to the locals above, which is why the function pumps the driver until
    // one of them has run.
    stream.Subscribe([&](const std::string&) { ended = true; },
                     [&](std::exception_ptr error) {
                         ended = true;
                         try {
                             std::rethrow_exception(error);
                         } catch (const model::BackendUnavailable& e) {
                             // The prefix tells this exception type from another one with the same
                             // text, so its handler stands before the general one.
                             failure = std::string("unavailable: ") + e.what();
                         } catch (const std::exception& e) {
                             failure = e.what();
                         }
                     });
    EXPECT_TRUE(model_test::PumpUntil(driver, [&] { return ended; }));
    return failure;
}

} // namespace

TEST(BackendPort, WithoutAClientEveryRequestFailsTheSameWayOnItsErrorChannel)
{
    // No ApiService is created in this test. The three verbs must report that through the error
    // callback; an exception thrown by the call itself would never reach FailureOf's handler.
    engine::testing::TestDriver driver;
    ApiServiceBackend backend;
    EXPECT_FALSE(backend.IsAvailable());
    EXPECT_EQ(backend.GetBasicInfoUrl(), "");
    EXPECT_TRUE(backend.AuthorizationHeader().empty());
    EXPECT_EQ(FailureOf(driver, backend.Get("http://127.0.0.1:1/x")), "unavailable: No backend client");
    EXPECT_EQ(FailureOf(driver, backend.Post("http://127.0.0.1:1/x", {1}, backend.JsonHeaders())),
              "unavailable: No backend client");
    EXPECT_EQ(FailureOf(driver, backend.Put("http://127.0.0.1:1/x", std::nullopt, backend.JsonHeaders())),
              "unavailable: No backend client");
}

TEST(BackendPort, TheHeaderCarriesTheTokenCurrentAtTheCall)
{
    engine::testing::TestDriver driver;
    auto* api = model_test::CreateTestApiService("http://127.0.0.1:1/");
    ApiServiceBackend backend;
    ASSERT_TRUE(backend.IsAvailable());
    EXPECT_EQ(backend.GetBasicInfoUrl(), api->GetBasicInfoUrl());
    auto json = backend.JsonHeaders();
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json[0], (std::pair<std::string, std::string>{"Authorization", "Bearer token-1"}));
    EXPECT_EQ(json[1], (std::pair<std::string, std::string>{"Content-Type", "application/json"}));
    // The list fetched above is a value and keeps token-1. Only a new call sees token-2, so
    // callers should build their headers for each request and not store them.
    api->SetAccessToken("token-2");
    EXPECT_EQ(backend.AuthorizationHeader().at(0).second, "Bearer token-2");
    engine::Destroy(api->gameObject());
    // The driver takes a step after Destroy, before the port is asked again. The same port object
    // that was available above now answers that it is not.
    driver.Step();
    EXPECT_FALSE(backend.IsAvailable());
}

TEST(BackendPort, TheStartUpLoadWithoutAClientGoesToTheRetryRoute)
{
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    auto session = std::make_shared<model_test::RecordingSession>();
    model::CoreGameModel core(device.folder().string(), session, std::make_shared<ApiServiceBackend>());
    core.LoadBasicData();
    ASSERT_TRUE(model_test::PumpUntil(driver, [&] { return !session->failures.empty(); }));
    // A missing client must not count as an unknown user: the player stays signed in and is
    // offered a retry.
    EXPECT_EQ(session->loggedOut, 0);
    EXPECT_FALSE(core.IsBasicInfoDownloadDone());
}
