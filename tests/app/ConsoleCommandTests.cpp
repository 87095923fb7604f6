/*
 * Checks how a console line is split into arguments or refused, and how page messages and page
 * addresses become text. The cases sit mostly in tables run through one static call, with the
 * input printed on failure. The tests share no state, so a new case usually needs only a new row.
 */
#include "app/console/ConsoleCommand.h"
#include "app/console/PageCommands.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(ConsoleCommand, DoubleQuotesEscapeAndSingleQuotesTakeTheirTextAsItIs)
{
    struct Case {
        const char* line;
        std::vector<std::string> args;
        // Runs parallel to args. One quoted part marks the whole argument: a'b c'd is the single
        // argument ab cd, marked true.
        std::vector<bool> quoted;
    };
    // The first word is the command and does not appear in args. Raw strings pass backslashes on
    // as written: \\c in double quotes becomes \c, while a\\b in single quotes keeps both.
    const Case cases[] = {
        {R"(tap "Sign in")", {"Sign in"}, {true}},
        {R"(type 3 "a \"b\" \\c")", {"3", R"(a "b" \c)"}, {false, true}},
        {R"(page send mission1-task3-done '{"answer": "a\\b"}')",
         {"send", "mission1-task3-done", R"({"answer": "a\\b"})"},
         {false, false, true}},
        {R"(x 'it"s' "it's")", {R"(it"s)", "it's"}, {true, true}},
        {R"(x a'b c'd)", {"ab cd"}, {true}},
        {R"(x '')", {""}, {true}},
    };
    for (const auto& c : cases) {
        auto command = ConsoleCommand::Parse(c.line);
        EXPECT_EQ(command.args, c.args) << c.line;
        EXPECT_EQ(command.quoted, c.quoted) << c.line;
    }
    EXPECT_THROW(ConsoleCommand::Parse("x 'open"), std::invalid_argument);
    EXPECT_THROW(ConsoleCommand::Parse("x \"open"), std::invalid_argument);
}

TEST(ConsoleCommand, ALineWithAControlCharacterIsRefusedWhole)
{
    using namespace std::string_literals;
    // The s suffix keeps embedded zero bytes: "wa\0it 1"s has 7 characters, where a plain literal
    // would end after wa. The literal with \x9B is split because the 1 after it would otherwise be
    // read as part of the hex escape.
    const std::pair<std::string, std::string> refused[] = {
        {"wa\0it 1"s, R"("wa\x00it 1")"},
        {"tap \x1B[2J"s, R"("tap \x1B[2J")"},
        {"tap \"a\x07\""s, R"("tap "a\x07"")"},
        {"x\x7F"s, R"("x\x7F")"},
        {"tap \xC2\x9B"
         "1"s,
         R"("tap \xC2\x9B1")"},
        {"wait 1\rtap x"s, R"("wait 1\x0Dtap x")"},
        {"# a comment\0"s, R"("# a comment\x00")"},
    };
    for (const auto& [line, shown] : refused) {
        try {
            ConsoleCommand::Parse(line);
            // Records the failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << shown << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("the line " + shown + " holds a control character"),
                      std::string::npos)
                << e.what();
        }
    }
    // A tab is a blank, a line's own ending is no part of it, and letters beyond ASCII are text.
    const std::pair<std::string, std::vector<std::string>> taken[] = {
        {"wait\t1", {"1"}},
        {"wait 1\r", {"1"}},
        {"wait 1\r\n", {"1"}},
        {"tap \"Caf\xC3\xA9 \xC2\xA0\"", {"Caf\xC3\xA9 \xC2\xA0"}},
    };
    // The bytes C2 A0 are taken although C2 9B is refused above: the lead byte alone does not make
    // a control character.
    for (const auto& [line, args] : taken)
        EXPECT_EQ(ConsoleCommand::Parse(line).args, args) << line;
}

TEST(PageCommands, TheMessageUrlCarriesTheDataAsOneArgument)
{
    // Left raw, the & and # in this value would end the data argument early.
    const std::string json = R"({"a":"x&data=y #z"})";
    EXPECT_EQ(PageCommands::MessageUrl("voxla", "task-close", nullptr), "voxla://task-close");
    EXPECT_EQ(PageCommands::MessageUrl("voxla", "done", &json),
              "voxla://done?data=%7B%22a%22%3A%22x%26data%3Dy%20%23z%22%7D");
    // The name already has a query, so data is joined with & instead of a second question mark.
    // The 40 characters compared end exactly after "data=".
    EXPECT_EQ(PageCommands::MessageUrl("voxla", "submit?action=close-survey", &json).substr(0, 40),
              "voxla://submit?action=close-survey&data=");
}

TEST(PageCommands, ALocalPageIsListedByItsPlaceNotByThisMachinesPath)
{
    struct Case {
        const char* url;
        const char* address;
    };
    // A page in the data folder loses that folder's path, while one under resources keeps the
    // folder's last name. "/d/data two" only begins like "/d/data", so a prefix counts only where
    // a folder name ends.
    for (const Case& c :
         {Case{"file:///d/data/Web/task3/index.html", "Web/task3/index.html"},
          Case{"file:///src/resources/date-picker/index.html", "resources/date-picker/index.html"},
          Case{"file:///d/data%20two/x.html", "/d/data two/x.html"},
          Case{"file:///elsewhere/page.html", "/elsewhere/page.html"},
          Case{"http://127.0.0.1:8080/pages/survey.html", "http://127.0.0.1:8080/pages/survey.html"},
          Case{"", "(loading)"}})
        EXPECT_EQ(PageCommands::Address(c.url, "/d/data", "/src/resources"), c.address) << c.url;
}
