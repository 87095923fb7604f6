/*
 * These tests build a GDPR popup by hand under a canvas, tap its buttons through the UI driver and
 * read the outcome from three places: the steps the model records, the calls the analytics SDK
 * received and the requests the local server logged. The fixture wires the popup while its object
 * is inactive and activates it last, so a test starts from a popup that has just been shown. Model
 * steps and SDK calls can be checked right after a tap. The PUT travels over HTTP, so a test has
 * to pump the driver until the server has seen it.
 */
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Image.h"
#include "foundation/web/WebRequestHelper.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/testing/TestDevice.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/consent/GDPRPopupPresenter.h"
#include "services/ui/widgets/ToggleButtonPresenter.h"
#include "tests/engine/UiScene.h"
#include "tests/services/ShellTestSupport.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

// A core model as far as the popup reaches it: the request goes to the backend for real.
class Model : public ConsentUserModel {
public:
    // The overrides append to one shared list, so a test can compare the order of the calls and
    // not just whether they happened.
    void SetIsAcceptGDPR(bool accepted) override { steps.push_back(accepted ? "accept" : "reject"); }
    void SetNotification(bool enable) override
    {
        steps.push_back(enable ? "notify on" : "notify off");
        // Passed on to the live helper that SetUp creates, so a tap on the switch ends in SDK
        // calls the test can read.
        AnalyticsServiceHelper::Instance()->SetNotification(enable);
    }
    void SaveCache() override { steps.push_back("save"); }
    void PutUserTermsAndPolicy(bool accepted) override
    {
        steps.push_back("put");
        auto* api = ApiService::Instance();
        // The user id holds a bar and a space, so it is escaped before it goes into the URL. Both
        // handlers are empty: an answer of 500 changes nothing in the model or the popup.
        WebRequestHelper::Put(api->PutTermsAndPolicyUrl(ApiService::EscapeUserId("auth0|u 1"), accepted),
                              std::nullopt, api->AuthorizationHeader())
            .Subscribe([](const std::string&) {}, [](std::exception_ptr) {});
    }
    std::vector<std::string> steps;
};

// The switch's knob sits left of the track's centre when off, right when on.
float KnobX(ToggleButtonPresenter* toggle)
{
    return toggle->_imageToggle->anchoredPosition().x;
}

class ConsentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Start();
        server.Route("PUT", "/Users/TermsAndPolicy",
                     [](const devserver::Request&) { return devserver::Response::Text(""); });
        shelltest::MakeApi(server)->SetAccessToken("token");
        GameObject::Create("Analytics")->AddComponent<AnalyticsServiceHelper>();
        auto* canvas = uitest::MakeCanvas();
        popupObject = uitest::MakeRect("GDPR", canvas, 0, 0, 1080, 1920);
        // Kept inactive until every field is set, so the popup does not start up with missing
        // buttons.
        popupObject->SetActive(false);
        auto make = [&](const char* name, float y) {
            auto* go = uitest::MakeRect(name, popupObject, 100, y, 400, 150);
            go->AddComponent<engine::Image>();
            return go->AddComponent<engine::Button>();
        };
        popup = popupObject->AddComponent<GDPRPopupPresenter>();
        popup->_continueButton = make("Continue", 200);
        popup->_notificationButton = make("Notification", 600);
        popup->_privacyPolicyButton = make("Policy", 1000);
        auto* button = popup->_notificationButton->gameObject();
        notificationSwitch = button->AddComponent<ToggleButtonPresenter>();
        auto* knob = uitest::MakeRect("Knob", button, 0, 0, 50, 50);
        // The knob is placed on the "on" side. A reading of -40 at the start of a test therefore
        // proves that activation moved it.
        knob->GetComponent<engine::RectTransform>()->SetAnchoredPosition({40, 0});
        notificationSwitch->_imageToggle = knob->GetComponent<engine::RectTransform>();
        notificationSwitch->_imageOff = uitest::MakeRect("Off", button, 0, 0, 50, 50)->transform();
        popup->_acceptPolicy = true;
        popup->UserModelSource = [this] { return &model; };
        // Activation comes last because the popup needs its buttons, switch and model source from
        // here on.
        popupObject->SetActive(true);
    }
    bool Tap(const char* path) { return ui.Tap(ui.Find(std::string("Canvas/GDPR/") + path)); }
    bool Pump(const std::function<bool()>& done) { return http_test::PumpUntil(driver, done); }

    devserver::DevServer server;
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    // The data path comes from the device, so the device has to be declared, and thus constructed,
    // before the SDK.
    platform::AnalyticsSdk sdk{device.folder().string() + "/data", ""};
    engine::testing::UiDriver ui{driver};
    Model model;
    GameObject* popupObject{nullptr};
    GDPRPopupPresenter* popup{nullptr};
    ToggleButtonPresenter* notificationSwitch{nullptr};
};

} // namespace

TEST_F(ConsentTest, ContinueWaitsForThePolicyToBeSwitchedOnHere)
{
    EXPECT_FALSE(popup->_continueButton->interactable()) << "even though the policy starts accepted";
    EXPECT_EQ(KnobX(notificationSwitch), -40) << "the off state is shown at once";
    ASSERT_TRUE(Tap("Policy"));
    EXPECT_FALSE(popup->_continueButton->interactable()) << "switched off";
    ASSERT_TRUE(Tap("Policy"));
    EXPECT_TRUE(popup->_continueButton->interactable()) << "switched on here";
    // The third tap switches the policy off again: the taps go off, on, off. The Continue tap that
    // follows still lands on the button and returns true, but its action does not run.
    ASSERT_TRUE(Tap("Policy"));
    ASSERT_TRUE(Tap("Continue"));
    EXPECT_TRUE(model.steps.empty()) << "a disabled continue does nothing";
}

TEST_F(ConsentTest, TheNotificationSwitchReachesAnalyticsAtOnce)
{
    ASSERT_TRUE(Tap("Notification"));
    // Read before any time has passed, so the knob is still at its old place. After 0.2 seconds it
    // has reached 40.
    EXPECT_EQ(KnobX(notificationSwitch), -40) << "the knob slides";
    driver.Advance(0.2);
    EXPECT_EQ(KnobX(notificationSwitch), 40);
    ASSERT_EQ(sdk.CallsOf("SetPushNotificationSubscriptionType").size(), 1u);
    EXPECT_EQ(sdk.CallsOf("SetPushNotificationSubscriptionType")[0]["value"], 1);
    EXPECT_EQ(sdk.CallsOf("SetEmailNotificationSubscriptionType")[0]["value"], 1);
    ASSERT_TRUE(Tap("Notification"));
    // The call list grows through the test: entry 0 came from switching on with value 1, entry 1
    // from switching off with value 2.
    EXPECT_EQ(sdk.CallsOf("SetEmailNotificationSubscriptionType")[1]["value"], 2);
    EXPECT_TRUE(model.steps.size() == 2 && model.steps[0] == "notify on" && model.steps[1] == "notify off");
}

TEST_F(ConsentTest, ContinueStoresTheConsentThenPutsThePolicyChoice)
{
    // The failing answer shows that the popup closes and the consent is kept whatever the backend
    // says.
    server.InjectFault("PUT", "/Users/TermsAndPolicy", {.status = 500});
    ASSERT_TRUE(Tap("Policy"));
    ASSERT_TRUE(Tap("Policy"));
    ASSERT_TRUE(Tap("Continue"));
    // Checked straight after the tap, with no pumping: the consent is accepted and saved before
    // the request is started, and none of it waits for an answer.
    EXPECT_EQ(model.steps, (std::vector<std::string>{"accept", "save", "put"}));
    EXPECT_FALSE(popupObject->activeSelf());
    ASSERT_TRUE(Pump([&] { return server.Requests("PUT", "/Users/TermsAndPolicy").size() == 1; }));
    auto put = server.Requests("PUT", "/Users/TermsAndPolicy")[0];
    // The parameter comes back with its bar and space intact, so the escaping in the model
    // survived the trip.
    EXPECT_EQ(put.Param("extUserId"), "auth0|u 1");
    EXPECT_EQ(put.Param("accepted"), "True");
    EXPECT_EQ(put.body, "");
    EXPECT_EQ(put.Header("Authorization").value_or(""), "Bearer token");
}
