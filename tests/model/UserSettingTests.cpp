#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "model/ports/INotificationSubscriptions.h"
#include "model/records/UserSetting.h"
#include "platform/serialize/ObjectGraphSerializer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Stands where the analytics wrapper sits: records what the setting passes on.
class RecordingSubscriptions : public engine::Component, public INotificationSubscriptions {
public:
    std::vector<bool> calls;
    void SetNotification(bool enable) override { calls.push_back(enable); }
};

} // namespace

TEST(UserSetting, NotificationIsStoredThenPassedToTheSubscriptions)
{
    engine::testing::TestDriver driver;
    auto* subscriptions = engine::GameObject::Create("Analytics")->AddComponent<RecordingSubscriptions>();
    INotificationSubscriptions::SetCurrent(subscriptions);

    UserSetting setting;
    EXPECT_FALSE(setting.Notification());
    setting.SetNotification(true);
    EXPECT_TRUE(setting.Notification());
    setting.SetNotification(false);
    EXPECT_FALSE(setting.Notification());
    EXPECT_EQ(subscriptions->calls, (std::vector<bool>{true, false}));

    // Without a live wrapper the setting still holds its value.
    engine::Destroy(subscriptions->gameObject());
    driver.Step();
    EXPECT_EQ(INotificationSubscriptions::Current(), nullptr);
    setting.SetNotification(true);
    EXPECT_TRUE(setting.Notification());
    INotificationSubscriptions::SetCurrent(nullptr);
}

TEST(UserSetting, ACacheLoadReadsFalseUntilSetAgain)
{
    UserSetting setting;
    setting.SetNotification(true);
    UserSetting loaded;
    ASSERT_TRUE(
        platform::ObjectGraphSerializer::Decode(platform::ObjectGraphSerializer::Encode(setting), loaded));
    EXPECT_FALSE(loaded.Notification());
}
