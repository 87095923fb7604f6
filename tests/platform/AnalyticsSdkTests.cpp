/*
 * Checks the analytics SDK, which keeps its calls in memory and appends them as lines of JSON to
 * an event file in its data folder. The file tests compare both records, delete the folder, write
 * far past the size bound and leave a half-written line behind. The remaining tests build in-app
 * messages from JSON, hand one to a listener found by its object's name, and look for impressions
 * and clicks among the recorded calls.
 */
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/IInAppMessageReceiver.h"
#include "platform/analytics/InAppMessageModal.h"
#include "platform/analytics/InAppMessageSlideup.h"
#include "platform/files/File.h"
#include "tests/platform/TempDir.h"

#include <gtest/gtest.h>
#include <sstream>

using platform::AnalyticsSdk;
using platform::InAppMessageBase;

namespace {

// Has to be a component, since the SDK is given only the name of a game object and must find the
// receiver on it.
class Receiver : public engine::Component, public platform::IInAppMessageReceiver {
public:
    void InAppMessageReceivedCallback(const std::string& json) override { received.push_back(json); }
    std::vector<std::string> received;
};

// A missing file reads as no lines. The parse throws on a broken line, so this suits only files
// made of whole lines.
std::vector<nlohmann::json> ReadLines(const std::string& file)
{
    std::vector<nlohmann::json> lines;
    std::istringstream in(platform::File::ReadAllText(file).value_or(""));
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

} // namespace

TEST(AnalyticsSdk, RecordsEveryCallInOrderAndAppendsOneJsonLineEach)
{
    engine::testing::TestDriver driver;
    TempDir root;
    AnalyticsSdk sdk(root / "data", "sdk-key-123");
    sdk.ChangeUser("u-1");
    sdk.SetCustomUserAttribute("qv_locale", "en-US");
    sdk.LogCustomEvent("mini_game_started", {{"name", std::string("Quiz")}, {"score", 100}});
    sdk.IncrementCustomUserAttribute("count_of_games_completed", 1);
    sdk.SetPushNotificationSubscriptionType(AnalyticsSdk::kSubscribed);
    sdk.SetEmailNotificationSubscriptionType(AnalyticsSdk::kUnsubscribed);
    sdk.RequestImmediateDataFlush();

    auto lines = ReadLines(sdk.eventFile());
    ASSERT_EQ(lines.size(), 7u);
    // The file has to hold the same calls as memory, in the same order.
    EXPECT_EQ(lines, sdk.calls());
    EXPECT_EQ(lines[0]["call"], "ChangeUser");
    EXPECT_EQ(lines[0]["userId"], "u-1");
    EXPECT_EQ(lines[2]["properties"]["name"], "Quiz");
    EXPECT_EQ(lines[2]["properties"]["score"], 100) << "integers stay integers";
    EXPECT_EQ(lines[3]["value"], 1);
    EXPECT_EQ(lines[5]["value"], 2);
    // The numbering starts at 1, so the seventh call, at index 6, has seq 7.
    EXPECT_EQ(lines[6]["seq"], 7);
    // The key passed to the constructor must not end up in the event file.
    EXPECT_EQ(platform::File::ReadAllText(sdk.eventFile())->find("sdk-key-123"), std::string::npos);
}

TEST(AnalyticsSdk, TheEventFileComesBackAfterTheDataFolderIsDeleted)
{
    engine::testing::TestDriver driver;
    TempDir root;
    AnalyticsSdk sdk(root / "data", "");
    sdk.RequestImmediateDataFlush();
    std::filesystem::remove_all(root / "data");
    // This call has to create the folder and the file again. Only the event sent after the
    // deletion is in the new file, hence one line and not two.
    sdk.RequestImmediateDataFlush();
    EXPECT_EQ(ReadLines(sdk.eventFile()).size(), 1u);
}

// Start after start appends to one file: it keeps the newest events within its bound, in whole
// lines.
TEST(AnalyticsSdk, TheEventFileKeepsTheNewestEventsWithinItsBound)
{
    engine::testing::TestDriver driver;
    TempDir root;
    const size_t bound = AnalyticsSdk::kMaxEventFileBytes;
    // The slash operator binds tighter than plus, so the folder path is built first and the rest
    // is appended to it as text.
    const std::string file = root / "data" + "/" + AnalyticsSdk::kEventFileName;
    size_t largest = 0;
    int runs = 0;
    // Writes about three times the bound, so the file has to be trimmed on the way. The amount is
    // an estimate: 40 times the length of the run's last event. With events of 100 bytes a run
    // would count as 4000.
    for (size_t written = 0; written < 3 * bound; ++runs) {
        // A new SDK for each run, over the same folder, stands for one start of the app after
        // another.
        AnalyticsSdk sdk(root / "data", "");
        for (int i = 0; i < 40; ++i) {
            sdk.LogCustomEvent("start", {{"run", runs}, {"n", i}});
            // Measured after every event, not once per run, so the bound has to hold between any
            // two calls.
            largest = std::max<size_t>(largest, std::filesystem::file_size(file));
        }
        written += 40 * sdk.calls().back().dump().size();
    }
    EXPECT_LE(largest, bound);
    EXPECT_GT(largest, bound * 9 / 10) << "the bound is used, not a small part of it";
    auto lines = ReadLines(file);
    EXPECT_GT(lines.size(), 1000u) << "a trim keeps many events, not just the last";
    EXPECT_EQ(lines.back()["properties"]["run"], runs - 1) << "the newest last";
    EXPECT_EQ(lines.back()["properties"]["n"], 39);
    // Run 0 was written first, so its absence shows that trimming takes events from the front.
    EXPECT_GT(lines.front()["properties"]["run"], 0) << "the oldest went first";
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto& a = lines[i - 1]["properties"];
        const auto& b = lines[i]["properties"];
        // Within a run n rises by exactly one, and otherwise the run number rises. Run 3 with n 39
        // may be followed by run 4 with n 0, but n 5 followed by n 7 in the same run means a lost
        // event.
        ASSERT_TRUE(b["run"] > a["run"] || (b["run"] == a["run"] && b["n"] == a["n"].get<int>() + 1))
            << "events in order, none lost between the kept ones, at line " << i;
    }
}

TEST(AnalyticsSdk, ALineAKilledRunLeftUnfinishedKeepsToItself)
{
    engine::testing::TestDriver driver;
    TempDir root;
    {
        AnalyticsSdk first(root / "data", "");
        first.LogCustomEvent("whole");
    }
    const std::string file = root / "data" + "/" + AnalyticsSdk::kEventFileName;
    // Neither the object nor the line is finished: there is no closing brace and no newline, as
    // when a process dies while writing.
    const std::string torn = R"({"seq":2,"ca)";
    ASSERT_TRUE(platform::File::AppendAllBytes(
        file, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(torn.data()), torn.size())));
    {
        AnalyticsSdk next(root / "data", "");
        // The new run has to end the torn line before it writes. Otherwise this event would be
        // glued to the fragment and neither could be parsed.
        next.LogCustomEvent("after");
        next.LogCustomEvent("again");
    }
    // Reads the raw lines, since ReadLines would throw on the torn one.
    std::istringstream in(platform::File::ReadAllText(file).value_or(""));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The lines are the whole event, the torn one, and the two of the second run, with no blank
    // line between them.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], torn);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["name"], "after");
    EXPECT_EQ(nlohmann::json::parse(lines[3])["name"], "again");
}

TEST(AnalyticsSdk, BuildsMessagesOfEachKindFromJson)
{
    auto modal = AnalyticsSdk::CreateInAppMessage(
        R"({"type":"modal","header":"H","message":"M","buttons":[{"text":"A","id":0,"uri":"https://a"},)"
        R"({"text":"B","id":7}],"extras":{"button_one_url":"http://x/1","n":3}})");
    ASSERT_TRUE(modal);
    ASSERT_EQ(modal->kind(), InAppMessageBase::Kind::Modal);
    // The cast has no check of its own and relies on the kind asserted just above.
    auto& m = static_cast<platform::InAppMessageModal&>(*modal);
    EXPECT_EQ(m.Header(), "H");
    ASSERT_EQ(m.Buttons().size(), 2u);
    EXPECT_EQ(m.Buttons()[0].URI, "https://a");
    EXPECT_EQ(m.Buttons()[1].ButtonId, 7);
    // A button without a uri gets an empty string and does not make the message fail.
    EXPECT_EQ(m.Buttons()[1].URI, "");
    // The extras held a number under "n" as well; only entries with string values are kept.
    EXPECT_EQ(m.Extras(), (std::map<std::string, std::string>{{"button_one_url", "http://x/1"}}));

    auto slide =
        AnalyticsSdk::CreateInAppMessage(R"({"type":"slideup","message":"S","image_uri":"http://i"})");
    ASSERT_TRUE(slide);
    ASSERT_EQ(slide->kind(), InAppMessageBase::Kind::Slideup);
    EXPECT_EQ(static_cast<platform::InAppMessageSlideup&>(*slide).ImageURI(), "http://i");

    auto other = AnalyticsSdk::CreateInAppMessage(R"({"type":"full"})");
    ASSERT_TRUE(other);
    // An unknown type still gives a message, of kind Other. A null result is for input that is not
    // a JSON object.
    EXPECT_EQ(other->kind(), InAppMessageBase::Kind::Other);

    // The last two inputs are valid JSON, an array and a string, but a message has to be an
    // object.
    for (const char* bad : {"", "not json", "[1,2]", "\"modal\""})
        EXPECT_FALSE(AnalyticsSdk::CreateInAppMessage(bad)) << bad;
}

TEST(AnalyticsSdk, DeliversToTheNamedListenerAndRecordsImpressionsAndClicks)
{
    engine::testing::TestDriver driver;
    TempDir root;
    AnalyticsSdk sdk(root / "data", "");
    auto* go = engine::GameObject::Create("InAppListener");
    auto* receiver = go->AddComponent<Receiver>();

    EXPECT_FALSE(sdk.DeliverInAppMessage("{}")) << "no listener named yet";
    sdk.SetInAppMessageListener("InAppListener");
    EXPECT_TRUE(sdk.DeliverInAppMessage(R"({"type":"modal"})"));
    ASSERT_EQ(receiver->received.size(), 1u);
    // The listener gets the text exactly as delivered, not a parsed message.
    EXPECT_EQ(receiver->received[0], R"({"type":"modal"})");

    auto modal = AnalyticsSdk::CreateInAppMessage(R"({"type":"modal","buttons":[{"text":"A","id":4}]})");
    // The message comes from a static function and is given no SDK, yet its calls show up in the
    // one that exists here.
    modal->LogImpression();
    static_cast<platform::InAppMessageModal&>(*modal).LogButtonClicked(4);
    modal->LogClick();
    auto impressions = sdk.CallsOf("InAppMessageImpression");
    auto buttons = sdk.CallsOf("InAppMessageButtonClicked");
    ASSERT_EQ(impressions.size(), 1u);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]["buttonId"], 4);
    // A button click and a click on the message are recorded under different names. One of each
    // was logged, so the button click did not count as a message click too.
    EXPECT_EQ(sdk.CallsOf("InAppMessageClicked").size(), 1u);
}
