#pragma once

#include "devserver/BadgeRoutes.h"
#include "devserver/ContentArchive.h"
#include "devserver/ProgressRoutes.h"
#include "devserver/SampleWorld.h"
#include "engine/Lifetime.h"
#include "engine/testing/UiDriver.h"
#include "model/CoreGameModel.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/loading/LoadingIndicatorPresenter.h"
#include "services/navigation/NavigationController.h"
#include "services/session/PersistentService.h"
#include "tests/services/SignInTestSupport.h"
#include "training/TrainingPresenterV2.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace training_test {

using nlohmann::json;

// The sample backend with a training module worth browsing: module 10 ("Season One") holds three
// sessions, each a role-play and one quiz game, and two missions; module 11 ("Season Two") two
// sessions and no missions, in a plain archive. The trainee's progress and the badge catalogue
// are this world's own, so each test sets the state it needs.
class TrainingWorld : public signin_test::SignInWorld {
public:
    static constexpr long long kSeasonOne = 10;
    static constexpr long long kSeasonTwo = 11;

    // With `withBadges` the catalogue holds one progress badge (the trainee has unlocked none).
    // With `withSurveys` Season One offers its pre- and post-survey (whose popup covers the screen).
    // `editSeasonOne` may change Season One's content before the backend serves it.
    explicit TrainingWorld(bool withBadges = true, bool withSurveys = false,
                           const std::function<void(json&)>& editSeasonOne = {})
        // Later routes replace the local backend's own: progress and badges answer from here.
        : progress(server, "/"), badges(server, "/")
    {
        if (withBadges)
            badges.SetCatalogue(
                json::array({{{"DatabaseId", 1}, {"sortOrder", 1}, {"Category", "progress"}}}));
        const std::string trainee = backend->TraineeId();
        mediaHost = "//127.0.0.1:" + std::to_string(server.port());
        json basic = devserver::SampleWorld::BasicInfo(trainee, mediaHost);
        for (auto& module : basic["TrainingPrograms"][0]["Modules"]) {
            if (withSurveys && module["DatabaseId"] == kSeasonOne) {
                module["PreSurveyUrl"] = "https://forms.example/pre";
                module["PreSurveyTitle"] = "Before you start";
                module["PreSurveyDescription"] = "Tell us what you expect";
                module["PreSurveyButtonText"] = "Answer";
                module["PostSurveyUrl"] = "https://forms.example/post";
                module["PostSurveyTitle"] = "Season done";
                module["PostSurveyDescription"] = "How was it?";
                module["PostSurveyButtonText"] = "Send";
            }
        }
        backend->training().SetBasicInfo(trainee, basic);
        json seasonOne = SeasonOneData();
        if (editSeasonOne)
            editSeasonOne(seasonOne);
        backend->training().SetTrainingData(kSeasonOne, seasonOne);
        backend->training().SetTrainingData(kSeasonTwo, SeasonTwoData());
        backend->content().ServeArchive(
            std::string("/content/") + devserver::SampleWorld::kLanguage + "/S2.zip",
            devserver::ContentArchive::Build({{"readme.txt", "Season two"}}, backend->ArchivePassword()));
        progress.SetProgress(trainee, Progress());
        // The first run signs in and loads everything into a fresh data folder, which resets the
        // remembered place; the tests' runs come after it, as a trainee's later starts do.
        StartRun();
        signedIn = RunUntilScene("Main", 20) &&
                   RunUntil([] { return PersistentService::Instance()->IsAllDataWasLoaded(); }, 20);
        EndRun();
        // The trainee was last on the Training panel.
        platform::PlayerPrefs::SetString("RecentPanel", "Training");
    }
    ~TrainingWorld()
    {
        EndRun();
        server.Stop();
    }

    static json Game(long long id, long long session, int order, int sessionOrder, const char* kind,
                     const std::string& name)
    {
        return {{"contentfulId", "g" + std::to_string(id)},
                {"databaseId", std::to_string(id)},
                {"trainingSessionId", session},
                {"sortOrder", order},
                {"trainingSessionSortOrder", sessionOrder},
                {"gameTemplateType", kind},
                {"name", name}};
    }

    static json SeasonOneData()
    {
        json rolePlay1 = Game(1000, 100, 1, 1, "Simulation3D", "Opening call");
        rolePlay1["skills"] = {
            {{"skill", "Rapport"}}, {{"skill", "Listening"}}, {{"skill", "Rapport"}}, {{"skill", "Closing"}}};
        rolePlay1["storyDescription"] = "Meet your first customer";
        json games = {rolePlay1,
                      Game(1001, 100, 2, 1, "MultipleChoiceText", "Openers quiz"),
                      Game(1010, 101, 1, 2, "Simulation3D", "Discovery"),
                      Game(1011, 101, 2, 2, "Listening", "Tone check"),
                      Game(1020, 102, 1, 3, "Simulation3D", "Closing"),
                      Game(1021, 102, 2, 3, "SelectAll", "Closers")};
        json elx = {{"value", {{"moduleInfo", {{"extModuleId", "mod-s1"}}}, {"games", games}}}};
        json missions = {
            {{"MissionID", "m1"}, {"ContentfulId", "mission-m1"}, {"Name", "First calls"}, {"Tag", "S1_1"}},
            {{"MissionID", "m2"}, {"ContentfulId", "mission-m2"}, {"Name", "Follow ups"}, {"Tag", "S1_2"}}};
        return {{"elx", elx}, {"alx", missions}};
    }

    static json SeasonTwoData()
    {
        json games = {Game(1100, 110, 1, 1, "Simulation3D", "Objections"),
                      Game(1101, 110, 2, 1, "RankingA", "Rank the answers"),
                      Game(1110, 111, 1, 2, "Simulation3D", "Negotiation")};
        return {{"elx", {{"value", {{"moduleInfo", {{"extModuleId", "mod-s2"}}}, {"games", games}}}}}};
    }

    static json GameProgress(long long id, int status, int score)
    {
        return {{"GameId", id}, {"ProgressStatus", status}, {"HighestScore", score}};
    }

    // Season One: the first session completed (role-play passed at 85, quiz played at 40), the
    // others not started; the trailer played, the brief not yet shown. Season Two untouched.
    static json Progress()
    {
        json seasonOne = {{"ModuleId", kSeasonOne},
                          {"ProgressStatus", 1},
                          {"IsModuleTrailerPlayed", true},
                          {"SessionProgresses",
                           {{{"SessionId", 100},
                             {"IsCompleted", true},
                             {"GameProgresses", {GameProgress(1000, 2, 85), GameProgress(1001, 1, 40)}}},
                            {{"SessionId", 101},
                             {"IsCompleted", false},
                             {"GameProgresses", {GameProgress(1010, 0, 0), GameProgress(1011, 0, 0)}}},
                            {{"SessionId", 102},
                             {"IsCompleted", false},
                             {"GameProgresses", {GameProgress(1020, 0, 0), GameProgress(1021, 0, 0)}}}}}};
        json seasonTwo = {
            {"ModuleId", kSeasonTwo},
            {"ProgressStatus", 0},
            {"IsModuleTrailerPlayed", true},
            {"SessionProgresses",
             {{{"SessionId", 110},
               {"IsCompleted", false},
               {"GameProgresses", {GameProgress(1100, 0, 0), GameProgress(1101, 0, 0)}}},
              {{"SessionId", 111}, {"IsCompleted", false}, {"GameProgresses", {GameProgress(1110, 0, 0)}}}}}};
        return {{"ProgramsInProgress", {{{"Id", 1}, {"ModulesInProgress", {seasonOne, seasonTwo}}}}},
                {"MissionsProgress",
                 {MissionProgress("m1", "S1_1", "First calls", true),
                  MissionProgress("m2", "S1_2", "Follow ups", false),
                  MissionProgress("x", "S11_1", "Elsewhere", true)}}};
    }

    // A mission of the progress answer, named by its content id "mission-{id}".
    static json MissionProgress(const std::string& id, const std::string& tag, const std::string& name,
                                bool completed)
    {
        return {{"MissionID", id},
                {"Tag", tag},
                {"ContentfulId", "mission-" + id},
                {"Name", name},
                {"Completed", completed}};
    }

    json& ModuleProgressOf(json& tree, long long moduleId)
    {
        for (auto& module : tree["ProgramsInProgress"][0]["ModulesInProgress"])
            if (module["ModuleId"] == moduleId)
                return module;
        throw std::logic_error("no such module progress");
    }

    void SetProgress(const json& tree) { progress.SetProgress(backend->TraineeId(), tree); }

    // Signs in and runs until the Training panel has built its carousel.
    TrainingPresenterV2* RunToTraining()
    {
        if (!signedIn) {
            ADD_FAILURE() << "the first run did not sign in and load";
            return nullptr;
        }
        StartRun();
        if (!RunUntilScene("Main", 20))
            return nullptr;
        return WaitForCarousel();
    }

    // Signs in and waits for the start-up load to end on another panel, then opens Training as the
    // trainee's tap on the bar would: the load's own module-process requests are answered by then.
    TrainingPresenterV2* RunToTrainingAfterLoad()
    {
        platform::PlayerPrefs::SetString("RecentPanel", "Library");
        if (!signedIn) {
            ADD_FAILURE() << "the first run did not sign in and load";
            return nullptr;
        }
        StartRun();
        if (onRunStarted)
            onRunStarted();
        if (!RunUntilScene("Main", 20) || !RunUntilAllLoaded())
            return nullptr;
        if (onLoaded)
            onLoaded();
        Navigation()->OpenPanel("Training");
        return WaitForCarousel();
    }

    // Until the start-up load has ended and its requests are answered.
    bool RunUntilAllLoaded()
    {
        bool loaded = RunUntil([] { return PersistentService::Instance()->IsAllDataWasLoaded(); }, 20);
        Settle(30);
        return loaded;
    }

    json ServerModuleProgress(long long moduleId)
    {
        json tree = progress.Progress(backend->TraineeId());
        return ModuleProgressOf(tree, moduleId);
    }

    TrainingPresenterV2* WaitForCarousel()
    {
        TrainingPresenterV2* training = nullptr;
        bool built = RunUntil(
            [&] {
                training = engine::FindObjectOfType<TrainingPresenterV2>();
                return training && training->IsCreatedContent();
            },
            20);
        if (!built) {
            auto* navigation = Navigation();
            ADD_FAILURE() << "no carousel; the open panel is "
                          << (navigation && navigation->currentPanel() ? navigation->currentPanel()->panelName
                                                                       : std::string("none"))
                          << ", RecentPanel " << platform::PlayerPrefs::GetString("RecentPanel");
            return nullptr;
        }
        // The start page moves one frame after the build; the indicator's fade ends after it.
        Settle(10);
        WaitUntilTappable();
        return training;
    }

    // The loading overlay catches touches while it fades out.
    bool WaitUntilTappable()
    {
        return RunUntil(
            [] {
                auto* indicator = LoadingIndicatorPresenter::Instance();
                return !indicator || (!indicator->IsPlaying() && !indicator->IsBlockingInput());
            },
            10);
    }

    std::shared_ptr<model::CoreGameModel> Core() const
    {
        auto* session = PersistentService::Instance();
        return session ? session->GetCoreGameModel() : nullptr;
    }

    NavigationController* Navigation() const { return NavigationController::Instance(); }

    std::vector<json> Bodies(const std::string& method, const std::string& path) const
    {
        std::vector<json> out;
        for (const auto& request : server.Requests(method, path))
            out.push_back(json::parse(request.body, nullptr, false));
        return out;
    }

    devserver::ProgressRoutes progress;
    devserver::BadgeRoutes badges;
    std::string mediaHost;
    bool signedIn{false};
    // Called when a test run's session object stands, before the run goes on.
    std::function<void()> onRunStarted;
    // Called when a test run's start-up load has ended, before Training opens.
    std::function<void()> onLoaded;
};

} // namespace training_test
