/*
 * Checks that a notification setting keeps its value and passes each change on to the analytics
 * SDK as a push and an email subscription. The SDK records its calls as JSON, which the test reads
 * back. The second test sends a setting through the serializer and expects the flag not to come
 * along.
 */
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "model/records/UserSetting.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/serialize/ObjectGraphSerializer.h"
#include "platform/testing/TestDevice.h"
#include "services/analytics/AnalyticsNotificationSubscriptions.h"
#include "services/analytics/AnalyticsServiceHelper.h"

#include <gtest/gtest.h>

TEST(UserSetting, NotificationIsStoredThenPassedToTheSubscriptions)
{
    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    platform::AnalyticsSdk sdk{device.folder().string() + "/data", "key"};
    // The subscriptions reach the SDK through this component. Once it is destroyed further down,
    // the number of recorded calls stays at two.
    auto* helper = engine::GameObject::Create("Analytics")->AddComponent<AnalyticsServiceHelper>();

    UserSetting setting;
    setting.SetSubscriptions(std::make_shared<AnalyticsNotificationSubscriptions>());
    EXPECT_FALSE(setting.Notification());
    setting.SetNotification(true);
    EXPECT_TRUE(setting.Notification());
    setting.SetNotification(false);
    EXPECT_FALSE(setting.Notification());
    auto push = sdk.CallsOf("SetPushNotificationSubscriptionType");
    auto email = sdk.CallsOf("SetEmailNotificationSubscriptionType");
    ASSERT_EQ(push.size(), 2u);
    ASSERT_EQ(email.size(), 2u);
    // The first call came from true and carries 1, the second from false and carries 2.
    EXPECT_EQ(push[0]["value"], 1);
    EXPECT_EQ(email[1]["value"], 2);

    // Without the wrapper the setting still holds its value.
    engine::Destroy(helper->gameObject());
    // The step lets the destruction asked for above take effect before the setting changes again.
    driver.Step();
    setting.SetNotification(true);
    EXPECT_TRUE(setting.Notification());
    EXPECT_EQ(sdk.CallsOf("SetPushNotificationSubscriptionType").size(), 2u);
}

TEST(UserSetting, ACacheLoadReadsFalseUntilSetAgain)
{
    UserSetting setting;
    setting.SetNotification(true);
    UserSetting loaded;
    ASSERT_TRUE(
        platform::ObjectGraphSerializer::Decode(platform::ObjectGraphSerializer::Encode(setting), loaded));
    // Decoding succeeds, yet the true set before encoding is gone: the flag is not part of the
    // stored data.
    EXPECT_FALSE(loaded.Notification());
}
