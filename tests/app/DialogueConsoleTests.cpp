/*
 * Follows and answers a conversation through console text. The dialogue scene supplies the engine
 * and the runtime, a loop runs that engine with a test device, and the console works on the loop
 * and prints into a string stream. The test starts the conversation on the runtime, taps on to the
 * menu, reads the answers' control numbers off the printed screen and taps one by number. The
 * outcome is checked on both the runtime and the next printed screen.
 */
#include "app/LogBuffer.h"
#include "app/RealTimeLoop.h"
#include "app/console/DeviceConsole.h"
#include "devserver/ContentWorld.h"
#include "platform/testing/TestDevice.h"
#include "tests/platform/dialogue/DialogueScene.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string SeasonTwoProject()
{
    std::ifstream in(devserver::ContentWorld::DefaultFolder() + "/roleplay/season-two-visit.xml",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The control number the screen gave the button labelled with the text; 0 when none.
int NumberOf(const std::string& screen, const std::string& label)
{
    const std::string tail = "] button \"" + label + "\"";
    size_t at = screen.find(tail);
    if (at == std::string::npos)
        return 0;
    // Searching backwards from the label finds the bracket nearest to it. For `[12] button
    // "Continue"`, `at` is 3 and `open` is 0, so the two characters "12" are converted.
    size_t open = screen.rfind('[', at);
    return std::stoi(screen.substr(open + 1, at - open - 1));
}

} // namespace

// The standard dialogue UI reads on the device console as speaker, line, continue button and
// numbered answers, and touching an answer's number picks it.
TEST(DialogueConsole, TheStandardUiShowsTheLineAndItsAnswersAndATapPicksOne)
{
    DialogueScene scene(SeasonTwoProject());
    platform::testing::TestDevice device;
    RealTimeLoop loop(scene.driver.engine(), device.device());
    LogBuffer log;
    std::ostringstream out;
    DeviceConsole console(loop, log, out);
    auto screen = [&] {
        // Emptying the stream first keeps earlier screens and tap output out of the text returned.
        out.str({});
        console.Execute("screen");
        return out.str();
    };

    ASSERT_TRUE(scene.runtime->StartConversation("Interaction 1"));
    ASSERT_EQ(console.Execute("tap \"Continue\""), DeviceConsole::Outcome::Done);
    std::string shown = screen();
    EXPECT_NE(shown.find("\"Ms. Vendrae\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"Good morning! I am looking for a bike for my daughter.\""), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("button \"Continue\""), std::string::npos) << shown;

    console.Execute("tap \"Continue\""); // the player's line, entered as an auto response
    console.Execute("tap \"Continue\""); // the menu
    shown = screen();
    const std::string answers[] = {"Good morning! How old is she, and where will she ride?",
                                   "Hello, we have many bikes.", "Our cheapest bike is over there."};
    int numbers[3] = {};
    for (int i = 0; i < 3; ++i) {
        numbers[i] = NumberOf(shown, answers[i]);
        EXPECT_GT(numbers[i], 0) << answers[i] << "\n" << shown;
    }
    EXPECT_LT(numbers[0], numbers[1]);
    EXPECT_LT(numbers[1], numbers[2]);
    EXPECT_NE(shown.find("\"Greet the customer.\""), std::string::npos) << shown; // the prompt

    ASSERT_EQ(console.Execute("tap " + std::to_string(numbers[1])), DeviceConsole::Outcome::Done)
        << out.str();
    ASSERT_TRUE(scene.runtime->IsSubtitleActive());
    EXPECT_EQ(scene.runtime->CurrentState()->subtitle.dialogueEntry->Title(), "UC 1B");
    shown = screen();
    EXPECT_NE(shown.find("\"Hello, we have many bikes.\""), std::string::npos) << shown;
    // The unpicked answer no longer has a button, so the menu has closed.
    EXPECT_EQ(NumberOf(shown, answers[0]), 0) << shown;
}
