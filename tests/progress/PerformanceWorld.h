/*
 * Gives performance tests a signed-in badges world whose backend answers with statistics chosen by
 * the test. OpenPerformance stores them in the backend, signs in, opens the panel and polls until
 * the presenter reports itself filled. Statistics builds a fresh set on each call, which a test
 * may alter before passing it in. ModuleProcessRequests reads the server's record of requests
 * afterwards.
 */
#pragma once

#include "engine/Lifetime.h"
#include "engine/SceneManager.h"
#include "progress/performance/PerformancePresenterV3.h"
#include "tests/progress/BadgesWorld.h"

namespace performance_test {

using nlohmann::json;

// The badges world with the trainee's statistics of the test's own.
class PerformanceWorld : public badges_test::BadgesWorld {
public:
    // Rank 3 of 12 in the top quarter; today's game is the quiz of Season One (its content is
    // loaded at the start), the lowest score the ranking game of Season Two (not loaded).
    static json Statistics()
    {
        // The skills add up to the Opening category below: 5 + 12 + 7 = 24 of 10 + 20 + 10 = 40,
        // which is 60 percent. Their own proficiencies are independent values: Rapport's 12 of 20
        // would give 60, not 85.
        json skills = json::array(
            {{{"Name", "Greeting"}, {"Score", 5}, {"MaxPossibleScore", 10}, {"Proficiency", 50}},
             {{"Name", "Rapport"}, {"Score", 12}, {"MaxPossibleScore", 20}, {"Proficiency", 85}},
             {{"Name", "Questions"}, {"Score", 7}, {"MaxPossibleScore", 10}, {"Proficiency", 65}}});
        // The second category has a maximum of 0 and no items, so the screen also meets a zero
        // denominator.
        return {{"Rank", 3},
                {"TopPercentage", 25.0},
                {"TotalUser", 12},
                {"OverallCompletion", 72.5},
                {"OverallMissionCompletion", 0.4},
                {"GroupAvgCompletion", 50.0},
                {"GroupAvgMissionCompletion", 10.0},
                {"IsPlayedRoleplayGameToDay", false},
                {"Overall",
                 {{"OverallScore", 140},
                  {"MaxPossibleAttemptedScore", 200},
                  {"MaxPossibleScore", 600},
                  {"LowestScoreGameId", 1101},
                  {"GamePlayTodayId", 1001},
                  {"PerformanceCategories", json::array({{{"Name", "Opening"},
                                                          {"Score", 24},
                                                          {"MaxPossibleScore", 40},
                                                          {"Proficiency", 60},
                                                          {"PerformanceItems", skills}},
                                                         {{"Name", "Empty"},
                                                          {"Score", 0},
                                                          {"MaxPossibleScore", 0},
                                                          {"Proficiency", 0},
                                                          {"PerformanceItems", json::array()}}})}}}};
    }

    // Signs in and opens the Performance panel; the screen once filled, or none.
    PerformancePresenterV3* OpenPerformance(const json& statistics, const json& catalogue = json::array(),
                                            const json& unlocks = json::array())
    {
        // Stored before the sign-in, so that no request of this run can be answered without them.
        backend->performance().SetPerformance(backend->TraineeId(), statistics);
        if (!SignInWith(catalogue, unlocks))
            return nullptr;
        Navigation()->OpenPanel("Performance");
        PerformancePresenterV3* screen = nullptr;
        // The search is repeated at each poll because the presenter need not exist yet when the
        // panel is asked for.
        if (!RunUntil(
                [&] {
                    screen = engine::FindObjectOfType<PerformancePresenterV3>();
                    return screen && screen->IsFilled();
                },
                20)) {
            ADD_FAILURE() << "the performance screen did not fill";
            return nullptr;
        }
        Settle(10);
        // A failure here marks the test but still returns the screen, unlike the null returns
        // above, which callers must check.
        if (!WaitUntilTappable())
            ADD_FAILURE() << "the loading indicator still catches touches";
        return screen;
    }

    std::vector<std::string> ModuleProcessRequests() const
    {
        // One line per matching request in the server's order, method first, including those made
        // during the sign-in.
        std::vector<std::string> lines;
        for (const auto& r : server.Requests())
            if (r.path.find("UserModuleProcesses") != std::string::npos)
                lines.push_back(r.method + " " + r.path);
        return lines;
    }
};

} // namespace performance_test
