#include "app/console/ConsoleCommand.h"
#include "app/console/PageCommands.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(ConsoleCommand, DoubleQuotesEscapeAndSingleQuotesTakeTheirTextAsItIs)
{
    struct Case {
        const char* line;
        std::vector<std::string> args;
        std::vector<bool> quoted;
    };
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

TEST(PageCommands, TheMessageUrlCarriesTheDataAsOneArgument)
{
    const std::string json = R"({"a":"x&data=y #z"})";
    EXPECT_EQ(PageCommands::MessageUrl("voxla", "task-close", nullptr), "voxla://task-close");
    EXPECT_EQ(PageCommands::MessageUrl("voxla", "done", &json),
              "voxla://done?data=%7B%22a%22%3A%22x%26data%3Dy%20%23z%22%7D");
    EXPECT_EQ(PageCommands::MessageUrl("voxla", "submit?action=close-survey", &json).substr(0, 40),
              "voxla://submit?action=close-survey&data=");
}

TEST(PageCommands, ALocalPageIsListedByItsPlaceNotByThisMachinesPath)
{
    struct Case {
        const char* url;
        const char* address;
    };
    for (const Case& c :
         {Case{"file:///d/data/Web/task3/index.html", "Web/task3/index.html"},
          Case{"file:///src/resources/date-picker/index.html", "resources/date-picker/index.html"},
          Case{"file:///d/data%20two/x.html", "/d/data two/x.html"},
          Case{"file:///elsewhere/page.html", "/elsewhere/page.html"},
          Case{"http://127.0.0.1:8080/pages/survey.html", "http://127.0.0.1:8080/pages/survey.html"},
          Case{"", "(loading)"}})
        EXPECT_EQ(PageCommands::Address(c.url, "/d/data", "/src/resources"), c.address) << c.url;
}
