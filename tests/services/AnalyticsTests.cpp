/*
 * Drives the analytics helper against an SDK object that records its calls, then checks which
 * calls were made, in what order and with what values. A small session component supplies the user
 * profile and can be left without one. Whether a user is logged in is read through a static method
 * and could carry over between tests, so the fixture logs out before each test begins. The
 * recorded calls pile up within a test, so checks compare the whole list, a tail of it or the
 * calls of one kind.
 */
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/culture/DateTime.h"
#include "platform/testing/TestDevice.h"
#include "services/analytics/AnalyticsCustomEvent.h"
#include "services/analytics/AnalyticsServiceHelper.h"

#include <gtest/gtest.h>

using engine::GameObject;
using platform::AnalyticsSdk;

namespace {

// The profile starts empty, as for a session with nobody signed in; a test assigns one to make the
// next login identify a user.
class Session : public engine::Component, public AnalyticsUserSource {
public:
    std::optional<Profile> AnalyticsUserProfile() const override { return profile; }
    std::optional<Profile> profile;
};

class AnalyticsTest : public ::testing::Test {
protected:
    // The body needs the driver, since it creates engine objects, and the SDK needs the device's
    // folder. The declaration order of the members below provides both.
    AnalyticsTest() : sdk(device.folder().string() + "/data", "key")
    {
        helper = GameObject::Create("Analytics")->AddComponent<AnalyticsServiceHelper>();
        session = GameObject::Create("Session")->AddComponent<Session>();
        helper->SetUserSource(session);
        helper->AnalyticsLogout();
    }
    // Flattens a call to its kind, then its name and its key where it has them, as in
    // "SetCustomUserAttribute qv_locale". Values are left out, so tests look those up with
    // CallsOf.
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> out;
        for (auto& c : sdk.calls())
            out.push_back(c["call"].get<std::string>() +
                          (c.contains("name") ? " " + c["name"].get<std::string>() : "") +
                          (c.contains("key") ? " " + c["key"].get<std::string>() : ""));
        return out;
    }

    engine::testing::TestDriver driver;
    platform::testing::TestDevice device;
    AnalyticsSdk sdk;
    AnalyticsServiceHelper* helper{nullptr};
    Session* session{nullptr};
};

} // namespace

TEST_F(AnalyticsTest, LoginIdentifiesOncePerRunAndFlushesEvenWithoutAProfile)
{
    // A login without a profile sends a flush and leaves the state logged out, so a later login
    // can still identify the user.
    helper->AnalyticsLogin();
    EXPECT_EQ(Calls(), std::vector<std::string>{"RequestImmediateDataFlush"});
    EXPECT_FALSE(AnalyticsServiceHelper::IsAnalyticsLoggedIn());

    session->profile = AnalyticsUserSource::Profile{"ext-7", "zh-CN"};
    helper->AnalyticsLogin();
    // The repeated login must add nothing, not even a flush: the list below has one flush from the
    // attempt without a profile and one from the first real login.
    helper->AnalyticsLogin();
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"RequestImmediateDataFlush", "ChangeUser",
                                        "SetCustomUserAttribute qv_locale", "RequestImmediateDataFlush"}));
    EXPECT_EQ(sdk.CallsOf("ChangeUser")[0]["userId"], "ext-7");
    EXPECT_EQ(sdk.CallsOf("SetCustomUserAttribute")[0]["value"], "zh-CN");

    helper->AnalyticsLogout();
    helper->AnalyticsLogin();
    EXPECT_EQ(sdk.CallsOf("ChangeUser").size(), 2u) << "the next trainee is identified after a logout";
}

TEST_F(AnalyticsTest, AResultScreenCountsGamesAndFullScores)
{
    // A full score is the number 100. The text "100" does not count, nor does a missing score,
    // which leaves the key out of the properties altogether.
    struct Case {
        std::optional<platform::AnalyticsValue> score;
        bool fullScore;
    } cases[] = {{100, true}, {99, false}, {std::nullopt, false}, {std::string("100"), false}};
    for (auto& c : cases) {
        AnalyticsServiceHelper::Properties properties{{"name", std::string("Quiz")}};
        if (c.score)
            properties["score"] = *c.score;
        // Calls of earlier cases are still in the record, so the comparison starts from this
        // position.
        size_t before = sdk.calls().size();
        helper->TrackMiniGameResultScreenViewed(properties);
        std::vector<std::string> expected{"LogCustomEvent mini_game_result_screen_viewed",
                                          "IncrementCustomUserAttribute count_of_games_completed"};
        if (c.fullScore)
            expected.push_back("IncrementCustomUserAttribute count_of_full_score_games");
        expected.push_back("RequestImmediateDataFlush");
        // Calls builds a new vector every time; both iterators below have to come from this one
        // copy.
        auto all = Calls();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), expected);
    }
}

TEST_F(AnalyticsTest, EventNamesSubscriptionsAndBreadcrumbs)
{
    helper->TrackGuidelineViewed({{"module_id", 3}});
    EXPECT_EQ(sdk.CallsOf("LogCustomEvent")[0]["name"], "guideline_viewed ");
    EXPECT_EQ(sdk.CallsOf("LogCustomEvent")[0]["properties"]["module_id"], 3);

    // Off is sent as 2 and on as 1, to push and email alike, so one switch always moves both
    // channels.
    helper->SetNotification(false);
    helper->SetNotification(true);
    EXPECT_EQ(sdk.CallsOf("SetPushNotificationSubscriptionType")[0]["value"], 2);
    EXPECT_EQ(sdk.CallsOf("SetEmailNotificationSubscriptionType")[0]["value"], 2);
    EXPECT_EQ(sdk.CallsOf("SetPushNotificationSubscriptionType")[1]["value"], 1);
    EXPECT_EQ(sdk.CallsOf("SetEmailNotificationSubscriptionType")[1]["value"], 1);

    // 2026-03-05 14:07 UTC.
    driver.clock().SetUtcTicks(platform::DateTime::FromParts(2026, 3, 5, 14, 7, 0)->ticks);
    // Seven hours ahead, local time would be 09:07 PM. The expected 02:07 PM shows that the
    // breadcrumb is written in UTC.
    driver.clock().SetUtcOffsetSeconds(7 * 3600);
    driver.Step(0);
    helper->Log("LoadStart");
    // The latest attribute call is the one to read, as earlier calls may have set others.
    auto attribute = sdk.CallsOf("SetCustomUserAttribute").back();
    EXPECT_EQ(attribute["key"], "LOADING_DEBUG");
    EXPECT_EQ(attribute["value"], "[2026-03-05 02:07 PM] - LoadStart");
    // The clock has twelve hours and no hour zero, so half past midnight is written as 12:30 AM.
    EXPECT_EQ(AnalyticsServiceHelper::BreadcrumbTime(platform::DateTime::FromParts(2026, 1, 1, 0, 30)->ticks,
                                                     "en-US"),
              "2026-01-01 12:30 AM");
}
