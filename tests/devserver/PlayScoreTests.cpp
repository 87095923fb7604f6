// A play's records set the game's best percentage in the trainee's progress.
#include "devserver/DevServer.h"
#include "devserver/ProgressRoutes.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// In nlohmann's brace lists, a list made up of string-first pairs becomes an object and other
// lists become arrays, so the extra brace level makes each collection an array. Game 1001 starts
// without a HighestScore.
json OneGame()
{
    return {{"ProgramsInProgress",
             {{{"Id", 1},
               {"ModulesInProgress",
                {{{"ModuleId", 10},
                  {"SessionProgresses",
                   {{{"SessionId", 100},
                     {"GameProgresses",
                      {{{"GameId", 1000}, {"ProgressStatus", 2}}, {{"GameId", 1001}}}}}}}}}}}}}};
}

// Records that share a time belong to one play. With the default max of 1, a play's percentage is
// the share of its records whose raw score is 1.
json Record(long long time, int raw, int max = 1)
{
    return {{"GameID", 1001}, {"GameCompletedTime", time}, {"RawScore", raw}, {"MaxPossibleRawScore", max}};
}

} // namespace

TEST(PlayScores, APlaysPercentageRoundsHalfToEvenAndTheBestIsKept)
{
    devserver::DevServer server;
    server.Start();
    devserver::ProgressRoutes progress(server, "/");
    progress.SetProgress("t", OneGame());
    httplib::Client client("127.0.0.1", server.port());
    // Asks for the progress again on each call, so it sees the latest post. Index 1 is game 1001,
    // and -1 tells "no score yet" apart from a real 0.
    auto highest = [&] {
        return progress
            .Progress("t")["ProgramsInProgress"][0]["ModulesInProgress"][0]["SessionProgresses"][0]
                          ["GameProgresses"][1]
            .value("HighestScore", -1);
    };
    struct Case {
        json records;
        int best;
    };
    const Case cases[] = {
        {json::array({Record(7, 1), Record(8, 1)}), 100},               // two plays of one record each
        {json::array({Record(9, 1), Record(9, 0), Record(9, 1)}), 100}, // 67 keeps the 100 before it
    };
    // The cases share one user's progress and must run in this order: the second play is worth
    // only 67 and passes because the first left 100.
    for (const auto& c : cases) {
        ASSERT_EQ(
            client.Post("/UserScores/NewScoresBaseContentful?userId=t", c.records.dump(), "application/json")
                ->status,
            200);
        EXPECT_EQ(highest(), c.best) << c.records.dump();
    }
    // Puts back progress without a best score, since the kept 100 would hide the lower results
    // below.
    progress.SetProgress("t", OneGame());
    json eighth = json::array();
    for (int i = 0; i < 8; ++i)
        eighth.push_back(Record(11, i == 0 ? 1 : 0));
    client.Post("/UserScores/NewScoresBaseContentful?userId=t", eighth.dump(), "application/json");
    EXPECT_EQ(highest(), 12) << "12.5 goes to the even 12";
    // Two of three is 66.67, which rounds to 67 and replaces the 12.
    json twoThirds = json::array({Record(12, 1), Record(12, 0), Record(12, 1)});
    client.Post("/UserScores/NewScoresBaseContentful?userId=t", twoThirds.dump(), "application/json");
    EXPECT_EQ(highest(), 67);
    EXPECT_EQ(client.Post("/UserScores/NewScoresBaseContentful?userId=t", "[1]", "application/json")->status,
              400);
    // Resetting the progress did not clear the stored records, so all the accepted posts count: 16
    // in total.
    EXPECT_EQ(progress.Scores("t").size(), 2u + 3 + 8 + 3) << "a refused post keeps nothing";
}
