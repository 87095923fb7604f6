// What the session's side keeps per run lives with the run's engine: a new engine (the next run,
// the next test in the same process) starts without the 401 listeners, the chosen language, the
// registered session, the analytics sign-in, the web view's file-access request or the category
// looks of the one before, and the log filter is the application's alone to set.
#include "engine/GameObject.h"
#include "engine/testing/TestDriver.h"
#include "foundation/web/WebRequestHelper.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/testing/TestDevice.h"
#include "platform/webview/WebView.h"
#include "progress/sounds/VolumeTestPresenter.h"
#include "roleplay/character/RoleplayCharacterV2.h"
#include "services/ApiService.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/localization/LocalizationManager.h"
#include "services/login/ports/ISignInSession.h"
#include "services/session/PersistentService.h"
#include "services/theming/SalesCategoryManager.h"

#include <functional>
#include <gtest/gtest.h>

TEST(RunState, The401ListenersOfOneEngineNeverHearAnotherEnginesRequests)
{
    // The event is reached through a static name but belongs to the engine that is current. This
    // driver stays alive under the second one, so the listener is still connected, just not
    // visible from there.
    engine::testing::TestDriver first;
    int heard = 0;
    engine::Connection listening = WebRequestHelper::OnAuthenticationError.Connect([&] { ++heard; });
    EXPECT_TRUE(WebRequestHelper::OnAuthenticationError.HasListeners());
    {
        engine::testing::TestDriver second;
        EXPECT_FALSE(WebRequestHelper::OnAuthenticationError.HasListeners());
        // Raised while the second engine is current, so the first engine's listener must not be
        // called.
        WebRequestHelper::OnAuthenticationError.Raise();
        EXPECT_EQ(heard, 0);
    }
    // The second driver has ended and the first is current again. A count of exactly 1 also shows
    // that the earlier raise was not kept and delivered late.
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
        // Languages is filled before this step, so the entry for Chinese is there when the
        // component starts and when ChangeLanguage looks for it.
        run.Step();
        localization->ChangeLanguage(SystemLanguage::ChineseSimplified);
        EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "zh-CN");
        engine::GameObject::Create("Session")->AddComponent<PersistentService>();
        EXPECT_NE(ISignInSession::Current(), nullptr);

        // Built while the earlier run is still alive, so the values must be out of sight and not
        // merely destroyed. The driver after this block covers the other order, where both runs
        // have ended.
        engine::testing::TestDriver next;
        EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "");
        EXPECT_EQ(ISignInSession::Current(), nullptr);
    }
    engine::testing::TestDriver later;
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "");
    EXPECT_EQ(ISignInSession::Current(), nullptr);
}

namespace {

// Always has a profile to give, so that AnalyticsLogin has a user to sign in.
class Trainee : public engine::Component, public AnalyticsUserSource {
public:
    std::optional<Profile> AnalyticsUserProfile() const override { return Profile{"ext-1", "en-US"}; }
};

// Ignores the change; what matters is that it is registered and counted as a listener.
class Themed : public engine::Component, public CategoryChangeListener {
public:
    void OnCategoryChange(engine::Color, engine::Color, const std::string&, std::shared_ptr<engine::Sprite>,
                          std::shared_ptr<engine::Sprite>) override
    {}
};

} // namespace

TEST(RunState, TheAnalyticsSignInTheFileAccessRequestAndTheCategoryLooksBelongToTheirRun)
{
    platform::testing::TestDevice device;
    // Declared before the driver, so it is destroyed after it and outlives the analytics component
    // of the run.
    platform::AnalyticsSdk sdk(device.folder().string() + "/data", "key");
    engine::testing::TestDriver run;
    auto* analytics = engine::GameObject::Create("Analytics")->AddComponent<AnalyticsServiceHelper>();
    analytics->SetUserSource(engine::GameObject::Create("Trainee")->AddComponent<Trainee>());
    analytics->AnalyticsLogin();
    platform::WebView::SetAllowFileAccessFromFileURLs(true);
    auto* manager = engine::GameObject::Create("Categories")->AddComponent<SalesCategoryManager>();
    SalesCategoryManager::AddCategoryChangeListener(
        engine::GameObject::Create("Themed")->AddComponent<Themed>());
    // These have to hold first. If nothing had been set in this run, the empty values in the next
    // engine would prove nothing.
    ASSERT_TRUE(AnalyticsServiceHelper::IsAnalyticsLoggedIn());
    ASSERT_TRUE(platform::WebView::FileAccessFromFileURLsRequested());
    ASSERT_EQ(SalesCategoryManager::instance(), manager);
    ASSERT_EQ(SalesCategoryManager::ListenerCount(), 1u);
    {
        engine::testing::TestDriver next;
        EXPECT_FALSE(AnalyticsServiceHelper::IsAnalyticsLoggedIn());
        EXPECT_FALSE(platform::WebView::FileAccessFromFileURLsRequested());
        EXPECT_EQ(SalesCategoryManager::instance(), nullptr);
        EXPECT_EQ(SalesCategoryManager::ListenerCount(), 0u);
    }
    // With the inner engine gone, this run's sign-in and listener are back unchanged: the other
    // engine neither shared nor cleared them.
    EXPECT_TRUE(AnalyticsServiceHelper::IsAnalyticsLoggedIn());
    EXPECT_EQ(SalesCategoryManager::ListenerCount(), 1u);
}

TEST(RunState, ComponentsLeaveTheLogFilterAsTheApplicationSetIt)
{
    // AddComponent takes the type as a template argument, so each row wraps its own call in a
    // function that the loop can run.
    const std::pair<const char*, std::function<void(engine::GameObject*)>> components[] = {
        {"ApiService", [](engine::GameObject* go) { go->AddComponent<ApiService>(); }},
        {"VolumeTestPresenter", [](engine::GameObject* go) { go->AddComponent<VolumeTestPresenter>(); }},
        {"RoleplayCharacterV2",
         [](engine::GameObject* go) { go->AddComponent<roleplay::RoleplayCharacterV2>(); }},
    };
    for (const auto& [name, add] : components) {
        // A new engine for each component, so that one cannot hide what another did. The filter is
        // set before the component is added and read after a step, which covers both its creation
        // and its start.
        engine::testing::TestDriver run;
        engine::Logger::Instance().SetFilter(engine::LogType::Warning);
        add(engine::GameObject::Create(name));
        run.Step();
        EXPECT_EQ(engine::Logger::Instance().Filter(), engine::LogType::Warning) << name;
    }
}
