// What the session's side keeps per run lives with the run's engine: a new engine (the next run,
// the next test in the same process) starts without the 401 listeners, the chosen language or the
// registered session of the one before, and the log filter is the application's alone to set.
#include "engine/GameObject.h"
#include "engine/testing/TestDriver.h"
#include "foundation/web/WebRequestHelper.h"
#include "platform/testing/TestDevice.h"
#include "services/ApiService.h"
#include "services/localization/LocalizationManager.h"
#include "services/login/ports/ISignInSession.h"
#include "services/session/PersistentService.h"

#include <gtest/gtest.h>

TEST(RunState, The401ListenersOfOneEngineNeverHearAnotherEnginesRequests)
{
    engine::testing::TestDriver first;
    int heard = 0;
    engine::Connection listening = WebRequestHelper::OnAuthenticationError.Connect([&] { ++heard; });
    EXPECT_TRUE(WebRequestHelper::OnAuthenticationError.HasListeners());
    {
        engine::testing::TestDriver second;
        EXPECT_FALSE(WebRequestHelper::OnAuthenticationError.HasListeners());
        WebRequestHelper::OnAuthenticationError.Raise();
        EXPECT_EQ(heard, 0);
    }
    WebRequestHelper::OnAuthenticationError.Raise();
    EXPECT_EQ(heard, 1);
    listening.Disconnect();
    EXPECT_FALSE(WebRequestHelper::OnAuthenticationError.HasListeners());
}

TEST(RunState, TheChosenLanguageAndTheRegisteredSessionBelongToTheirRun)
{
    platform::testing::TestDevice device;
    {
        engine::testing::TestDriver run;
        auto* localization = engine::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        SystemLanguageKey chinese;
        chinese.Language = SystemLanguage::ChineseSimplified;
        chinese.Code = "zh-CN";
        localization->Languages = {chinese};
        run.Step();
        localization->ChangeLanguage(SystemLanguage::ChineseSimplified);
        EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "zh-CN");
        engine::GameObject::Create("Session")->AddComponent<PersistentService>();
        EXPECT_NE(ISignInSession::Current(), nullptr);

        engine::testing::TestDriver next;
        EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "");
        EXPECT_EQ(ISignInSession::Current(), nullptr);
    }
    engine::testing::TestDriver later;
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "");
    EXPECT_EQ(ISignInSession::Current(), nullptr);
}

TEST(RunState, TheBackendClientLeavesTheLogFilterAsTheApplicationSetIt)
{
    engine::testing::TestDriver run;
    engine::Logger::Instance().SetFilter(engine::LogType::Warning);
    engine::GameObject::Create("ApiService")->AddComponent<ApiService>();
    EXPECT_EQ(engine::Logger::Instance().Filter(), engine::LogType::Warning);
}
