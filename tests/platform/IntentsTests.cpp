/*
 * Checks the platform hand-offs by what they record: links sorted to a handler, an intent started
 * from an activity, shared text, and the reported network state. The share sheet and reachability
 * are reached through a current instance, which the tests supply by constructing a local object.
 */
#include "platform/android/AndroidWindow.h"
#include "platform/intents/AndroidIntent.h"
#include "platform/intents/ShareSheet.h"
#include "platform/intents/UrlHandler.h"
#include "platform/reachability/Reachability.h"

#include <gtest/gtest.h>
#include <stdexcept>

using platform::UrlHandler;

TEST(UrlHandler, WebLinksGoToTheBrowserAndMailLinksToMail)
{
    struct Case {
        const char* url;
        UrlHandler::Handler handler;
    } cases[] = {
        {"https://example.org/a", UrlHandler::Handler::Browser},
        {"HTTP://example.org", UrlHandler::Handler::Browser},
        {"mailto:coach@example.org?subject=Hi", UrlHandler::Handler::Mail},
        {"javascript:alert(1)", UrlHandler::Handler::None},
        {"file:///etc/passwd", UrlHandler::Handler::None},
        {"", UrlHandler::Handler::None},
    };
    UrlHandler handler;
    for (auto& c : cases) {
        // The return value says whether a handler was found. Refused links return false but are
        // still recorded, with None, so six cases leave six entries.
        EXPECT_EQ(handler.OpenURL(c.url), c.handler != UrlHandler::Handler::None) << c.url;
        EXPECT_EQ(handler.opened().back().handler, c.handler) << c.url;
    }
    EXPECT_EQ(handler.opened().size(), std::size(cases));
}

TEST(AndroidIntent, StartsFromTheActivityUntilReleased)
{
    platform::AndroidWindow activity;
    platform::AndroidIntent intent(platform::AndroidIntent::kActionWifiSettings);
    intent.StartFrom(activity);
    EXPECT_EQ(activity.startedActivities(), std::vector<std::string>{"android.settings.WIFI_SETTINGS"});
    intent.Dispose();
    // Disposing ends the intent's use; starting it again is a logic error, not a silent no-op.
    EXPECT_THROW(intent.StartFrom(activity), std::logic_error);
}

TEST(ShareSheetAndReachability, RecordAndReportWhatIsSet)
{
    platform::ShareSheet sheet;
    // Goes through Current(), yet the entry shows up in the local sheet, so constructing a sheet
    // makes it the current one.
    platform::ShareSheet::Current()->Share("Look at this", "Voxla");
    ASSERT_EQ(sheet.shared().size(), 1u);
    EXPECT_EQ(sheet.shared()[0].subject, "Voxla");

    EXPECT_EQ(platform::Reachability::InternetReachability(),
              platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    {
        // Replaces the default answer only while this object lives; after the block there is no
        // current instance.
        platform::Reachability reachability(platform::NetworkReachability::ReachableViaCarrierDataNetwork);
        EXPECT_EQ(platform::Reachability::InternetReachability(),
                  platform::NetworkReachability::ReachableViaCarrierDataNetwork);
    }
    EXPECT_EQ(platform::Reachability::Current(), nullptr);
}
