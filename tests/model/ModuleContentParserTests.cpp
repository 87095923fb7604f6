/*
 * Checks how ModuleContentParser turns a module's JSON into typed games. The helpers build input
 * whose values follow from an index, MappingInfo collects the database ids by content id and
 * refuses duplicates, and ReadGames binds the games with that mapping. The mapping therefore has
 * to be built first, and the failing reads pair an intact mapping with damaged content.
 */
#include "model/ModuleContentParser.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

using model::ModuleContentParser;

namespace {

// Game(23) has the ids g23 and 1023, session 2 and place 3 in it, so a misplaced game is noticed
// at once.
nlohmann::json Game(int i)
{
    return {{"contentfulId", "g" + std::to_string(i)},
            {"databaseId", 1000 + i},
            {"trainingSessionId", i / 10},
            {"sortOrder", i % 10},
            {"trainingSessionSortOrder", i / 10},
            {"gameTemplateType", "MultipleChoiceText"},
            {"name", "Game " + std::to_string(i)},
            {"questionsAnswers",
             {{{"contentfulId", "q" + std::to_string(i)}, {"question", "Q" + std::to_string(i)}}}}};
}

nlohmann::json Content(int games)
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < games; ++i)
        list.push_back(Game(i));
    return {{"value", {{"moduleInfo", {{"extModuleId", "mod"}}}, {"games", list}}}};
}

// Returns an empty string when the read succeeds, which fails the searches for a message. An
// exception of another type passes through and fails the test.
std::string ReadError(const nlohmann::json& content, const ModuleContentParser::Mapping& mapping)
{
    try {
        ModuleContentParser::ReadGames(content, mapping);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

} // namespace

// Small modules bind in one pass, large ones on several threads: both keep the content order,
// the backend's ids, and report the first failing game in content order.
TEST(ModuleContentParser, GamesOfAnySizeKeepTheirOrderIdsAndFirstError)
{
    TrainingModuleData module;
    module.ExtModuleId = "mod";
    module.DatabaseId = 9;
    for (int count : {0, 5, 300}) {
        SCOPED_TRACE(count);
        auto content = Content(count);
        auto mapping = ModuleContentParser::MappingInfo(module, content);
        EXPECT_EQ(mapping.at("mod").databaseId, 9);
        auto games = ModuleContentParser::ReadGames(content, mapping);
        ASSERT_EQ(games.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const auto& game = *games[static_cast<size_t>(i)];
            ASSERT_EQ(game.DatabaseId, 1000 + i);
            EXPECT_EQ(game.TrainingSessionId, i / 10);
            EXPECT_EQ(game.SortOrder, i % 10);
            EXPECT_EQ(game.GameType, GameTypeDefine::MultipleChoiceText);
            EXPECT_EQ(game.QuestionsAnswers.size(), 1u);
        }
        // With no games, count - 1 would be -1 and there would be nothing to damage.
        if (count < 5)
            continue;

        // A game without mapping late in the list and an unreadable one early: the early one.
        auto broken = content;
        // For 5 games the damaged ones are 1 and 4, for 300 they are 100 and 299. Even if another
        // thread meets 299 first, the error of 100 must win.
        broken["value"]["games"][count - 1]["contentfulId"] = "unmapped";
        broken["value"]["games"][count / 3]["name"] = nlohmann::json::array();
        auto error = ReadError(broken, mapping);
        EXPECT_NE(error.find("The game g" + std::to_string(count / 3) + " cannot be read"), std::string::npos)
            << error;
        // With the early game restored, only the unmapped one is left to report.
        broken["value"]["games"][count / 3] = Game(count / 3);
        EXPECT_NE(ReadError(broken, mapping).find("The game unmapped has no mapping"), std::string::npos);
    }
}

TEST(ModuleContentParser, ARepeatedGameIdInTheMappingIsRefused)
{
    TrainingModuleData module;
    module.ExtModuleId = "g1"; // the module's own id taken by a game
    EXPECT_THROW(ModuleContentParser::MappingInfo(module, Content(3)), std::runtime_error);
    module.ExtModuleId = "mod";
    auto content = Content(3);
    // The third game takes the first one's id, so g0 would stand for both 1000 and 1002.
    content["value"]["games"][2]["contentfulId"] = "g0";
    EXPECT_THROW(ModuleContentParser::MappingInfo(module, content), std::runtime_error);
}
