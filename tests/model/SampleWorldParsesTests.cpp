// The local backend's sample world read by the app's own parsers and records: every kind of
// answer each trainee gets, and every archive, must parse as the app reads it.
#include "devserver/DevServer.h"
#include "devserver/LocalBackend.h"
#include "model/CoreGameModel.h"
#include "model/MiniGameLocalModel.h"
#include "model/ModuleContentParser.h"
#include "model/actionlearning/ActionLearningModel.h"
#include "model/badges/BadgeData.h"
#include "model/badges/BadgesUnlockedData.h"
#include "model/knowledge/AskVoxlaModel.h"
#include "model/notes/NotesModel.h"
#include "model/notes/NotesModelV2.h"
#include "model/performance/PerformanceActivity.h"
#include "model/performance/PerformanceDataV3.h"
#include "model/performance/PerformanceOverallV3.h"
#include "model/records/MissionItemModel.h"
#include "model/records/QnA2DRolePlayGame.h"
#include "model/records/QnAFillInTheBlank.h"
#include "model/records/QnAListening.h"
#include "model/records/QnAMultipleChoiceB.h"
#include "model/records/QnAMultipleChoiceImage.h"
#include "model/records/QnAMultipleChoiceText.h"
#include "model/records/QnARanking.h"
#include "model/records/QnASelectAll.h"
#include "model/records/QnASortBubble.h"
#include "model/records/QnASortSwipe.h"
#include "model/tasks/TasksModel.h"
#include "platform/json/JsonRecord.h"
#include "platform/zip/ZipArchive.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using model::ModuleContentParser;
using nlohmann::json;
using platform::json::JsonRecord;

// The typed question record each kind's questions must become.
const std::map<GameTypeDefine, std::function<bool(const std::shared_ptr<QuestionAndAnswerData>&)>>
    kQuestionTypes = {
        {GameTypeDefine::MultipleChoiceText,
         [](auto q) { return !!std::dynamic_pointer_cast<QnAMultipleChoiceText>(q); }},
        {GameTypeDefine::MultipleChoiceImage,
         [](auto q) { return !!std::dynamic_pointer_cast<QnAMultipleChoiceImage>(q); }},
        {GameTypeDefine::MultipleChoiceB,
         [](auto q) { return !!std::dynamic_pointer_cast<QnAMultipleChoiceB>(q); }},
        {GameTypeDefine::SelectAll, [](auto q) { return !!std::dynamic_pointer_cast<QnASelectAll>(q); }},
        {GameTypeDefine::SortingBubles, [](auto q) { return !!std::dynamic_pointer_cast<QnASortBubble>(q); }},
        {GameTypeDefine::SortingSwipe, [](auto q) { return !!std::dynamic_pointer_cast<QnASortSwipe>(q); }},
        {GameTypeDefine::RankingA, [](auto q) { return !!std::dynamic_pointer_cast<QnARanking>(q); }},
        {GameTypeDefine::RankingB, [](auto q) { return !!std::dynamic_pointer_cast<QnARanking>(q); }},
        {GameTypeDefine::FillInTheBlank,
         [](auto q) { return !!std::dynamic_pointer_cast<QnAFillInTheBlank>(q); }},
        {GameTypeDefine::Listening, [](auto q) { return !!std::dynamic_pointer_cast<QnAListening>(q); }},
        {GameTypeDefine::Game2DRolePlay,
         [](auto q) { return !!std::dynamic_pointer_cast<QnA2DRolePlayGame>(q); }},
};

// Runs each test once per trainee name against a real HTTP server on this machine. SetUp installs
// the backend for that trainee and obtains a bearer token, Get fetches answers with it, and
// Extract, Unbound and Add together check that the files in an archive cover the media the records
// name.
class SampleWorldParses : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        server.Start();
        devserver::LocalBackend::Options options;
        options.trainee = GetParam();
        backend = devserver::LocalBackend::Install(server, options);
        // Tests run side by side in separate processes: each has its own folder.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test's name contains a slash, as in SomeTest/Pilot, which would make a
        // nested folder; it becomes SomeTest-Pilot. A folder left by an earlier process with the
        // same id is removed before use.
        std::replace(name.begin(), name.end(), '/', '-');
        folder = fs::path(::testing::TempDir()) / ("sample-world-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(folder);
        // An access token by renewal, as after an earlier sign-in.
        const auto& o = backend->identity().options();
        // The refresh token is issued directly by the backend object and traded over HTTP, so no
        // sign-in page is needed. If the trade fails, the assertion ends SetUp and the test body
        // does not run, while TearDown still does.
        json renewal = {{"grant_type", "refresh_token"},
                        {"client_id", o.clientId},
                        {"client_secret", o.clientSecret},
                        {"refresh_token", backend->identity().IssueRefreshToken()}};
        auto tokens = Client().Post("/oauth/token", renewal.dump(), "application/json");
        ASSERT_TRUE(tokens && tokens->status == 200);
        bearer = {
            {"Authorization", "Bearer " + json::parse(tokens->body)["access_token"].get<std::string>()}};
        user = GetParam();
    }
    void TearDown() override
    {
        server.Stop();
        fs::remove_all(folder);
    }
    httplib::Client Client() { return httplib::Client("127.0.0.1", server.port()); }

    // The body of a backend answer; the test fails unless it is a 200.
    std::string Get(const std::string& path)
    {
        // A function with a return value cannot use the ASSERT macros, so a failure is recorded
        // and the test goes on with the body, or with an empty text when no answer came.
        auto res = Client().Get(path, bearer);
        EXPECT_TRUE(res && res->status == 200) << path << " " << (res ? res->body : std::string("no answer"));
        return res ? res->body : std::string();
    }

    // Downloads an archive without headers, as the app does, and extracts it with the password.
    fs::path Extract(const std::string& path)
    {
        auto res = Client().Get(path);
        if (!res || res->status != 200) {
            ADD_FAILURE() << path << " is not served";
            return {};
        }
        fs::create_directories(folder);
        const fs::path file = folder / "download.zip";
        // The temporary stream closes at the end of this statement, so the file is written out
        // before the archive is opened. The name is reused, and each download overwrites the one
        // before.
        std::ofstream(file, std::ios::binary) << res->body;
        std::string error;
        auto zip = platform::ZipArchive::OpenFile(file.string(), backend->ArchivePassword(), &error);
        if (!zip) {
            ADD_FAILURE() << path << ": " << error;
            return {};
        }
        // Named after the archive, so several archives of one test stay apart:
        // /content/en-US/X-tasks.zip goes to the folder X-tasks.
        const fs::path into = folder / fs::path(path).stem();
        auto result = zip->ExtractTo(into.string());
        EXPECT_TRUE(result.status) << path << ": " << result.status.error();
        EXPECT_TRUE(result.refused.empty()) << path;
        return into;
    }

    // Binds the media from the folder and reports every record that found no file.
    static std::vector<std::string> Unbound(const ModuleContentParser::AssetDict& assets,
                                            const fs::path& from)
    {
        model::MediaPlaceholders media;
        ModuleContentParser::BindMedia(assets, from.string(), media);
        // A record counts as bound when it holds at least one byte, or when its path is a
        // directory, which is how a medium delivered as a zip is bound. An empty file therefore
        // counts as missing. A URL is listed once for each record that lacks its file.
        std::vector<std::string> missing;
        for (const auto& [url, records] : assets)
            for (const auto& record : records)
                if (!(record->Bytes() && !record->Bytes()->empty()) &&
                    !(!record->filePath.empty() && fs::is_directory(record->filePath)))
                    missing.push_back(url);
        return missing;
    }

    static void Add(ModuleContentParser::AssetDict& assets, const std::shared_ptr<ContentfulAsset>& asset)
    {
        // Several records may share one URL, so each URL keeps a list and every record in it has
        // to be bound. Null assets and empty URLs name no file and are left out.
        if (asset && !asset->url.empty())
            assets[asset->url].push_back(asset);
    }

    devserver::DevServer server;
    std::unique_ptr<devserver::LocalBackend> backend;
    httplib::Headers bearer;
    std::string user;
    fs::path folder;
};

TEST_P(SampleWorldParses, BasicInformationAndEveryModuleWithItsArchive)
{
    BasicInfoDTO info = model::CoreGameModel::ParseBasicInfo(Get("/v3/Users/UserInfo"));
    EXPECT_EQ(info.UserProfile.ExtUserId, user);
    const auto& company = info.UserProfile.Company;
    // The two trainees belong to differently configured companies: dev-trainee's has program type
    // 0 and shows missions, the other's has type 1 and shows none. Later checks branch on the same
    // name.
    const bool pilot = user == "dev-trainee";
    EXPECT_EQ(static_cast<int>(company.ProgramType), pilot ? 0 : 1);
    EXPECT_EQ(company.ShowMissions, pilot);
    ASSERT_EQ(info.TrainingPrograms.size(), 1u);
    const std::string language = info.UserProfile.CurrentLocale;
    // Cuts off scheme and host, since the client already knows the server and needs a bare path. A
    // base without /content would make substr throw, which fails the test.
    const std::string archiveBase =
        company.CustomAssetURLBase.substr(company.CustomAssetURLBase.find("/content"));

    std::vector<MiniGameLocalModel::MiniGameReference> table;
    ASSERT_TRUE(
        MiniGameLocalModel::ReadTable(VOXLA_FIXTURES_DIR "/../../resources/MiniGameLocalModel.json", table));
    // Filled across all modules and compared with the game table after the loop, so a kind may
    // appear in any one module.
    std::set<GameTypeDefine> kinds;
    int modulesWithContent = 0;
    // Guidelines in one module change what is expected of all of them: the briefs are then not
    // looked for in any module's archive. The scan therefore has to finish before the main loop
    // starts.
    bool anyGuidelines = false;
    for (const auto& module : info.TrainingPrograms[0]->Modules)
        anyGuidelines = anyGuidelines || !module->richPdfs.empty();
    for (const auto& module : info.TrainingPrograms[0]->Modules) {
        SCOPED_TRACE(module->Name);
        auto res = Client().Get("/v4/Modules/GetTrainingData?userGuid=" + user +
                                    "&moduleId=" + std::to_string(module->DatabaseId),
                                bearer);
        ASSERT_TRUE(res);
        if (res->status == 404)
            continue; // a module without content yet
        ++modulesWithContent;
        // The answer carries the games under elx and the missions under alx. The mapping is built
        // from the module and the content together, and has to include the content's own module id
        // before it is handed to ReadGames.
        auto tree = ModuleContentParser::ParseJson(res->body, "The training data");
        ASSERT_TRUE(tree.contains("elx"));
        auto mapping = ModuleContentParser::MappingInfo(*module, tree["elx"]);
        ASSERT_TRUE(mapping.contains(ModuleContentParser::ContentModuleId(tree["elx"])));
        auto games = ModuleContentParser::ReadGames(tree["elx"], mapping);
        auto sessions = ModuleContentParser::GroupIntoSessions(games);
        ASSERT_FALSE(sessions.empty());
        for (const auto& game : games) {
            SCOPED_TRACE(game->ContentfulId);
            ASSERT_NE(game->GameType, GameTypeDefine::None);
            kinds.insert(game->GameType);
            EXPECT_GT(game->DatabaseId, 0);
            // Kinds missing from the table skip this check. Matching is one of them: its pairs sit
            // in rounds and are checked just below.
            if (auto typed = kQuestionTypes.find(game->GameType); typed != kQuestionTypes.end()) {
                ASSERT_FALSE(game->QuestionsAnswers.empty());
                for (const auto& question : game->QuestionsAnswers)
                    EXPECT_TRUE(typed->second(question));
            }
            if (game->GameType == GameTypeDefine::Matching) {
                EXPECT_FALSE(game->Rounds.empty() || game->Rounds[0]->questionsAnswers.empty());
            }
        }

        // Every medium the games, the module and its missions name is in the module's archive.
        auto extracted = Extract(archiveBase + "/" + language + "/" + module->Tag +
                                 (module->IsCombined ? "-combined.zip" : ".zip"));
        ModuleContentParser::AssetDict assets;
        if (!anyGuidelines)
            for (const auto& brief : module->Briefs)
                Add(assets, brief);
        // The ending image is expected only along with a video; a module without a video URL is
        // not asked for either.
        if (auto video = module->VideoData(); video && !video->url.empty()) {
            Add(assets, video);
            Add(assets, module->EndingImageData());
        }
        for (const auto& game : games)
            for (const auto& asset : game->GetContentfulAssets())
                Add(assets, asset);
        // Comparing with an empty list, instead of testing for emptiness, makes a failure print
        // the missing URLs.
        EXPECT_EQ(Unbound(assets, extracted), std::vector<std::string>{});

        std::vector<std::shared_ptr<MissionItemModel>> missions;
        ASSERT_TRUE(JsonRecord::ReadValue(tree["alx"], missions));
        ModuleContentParser::AssetDict missionAssets;
        for (const auto& mission : missions) {
            // The background record is asked for only when the mission has a short description
            // image URL, so a mission without one adds no picture.
            if (!mission->ShortDescriptionImageUrl.empty())
                Add(missionAssets, mission->BackgroundImageData());
            for (const auto& task : mission->tasks)
                Add(missionAssets, task->XmlChatmapper());
        }
        EXPECT_EQ(Unbound(missionAssets, extracted), std::vector<std::string>{});
    }
    // A 404 skips a module, so without this check a world with no content at all would get through
    // the loop untested.
    EXPECT_GE(modulesWithContent, 1);
    // One game of every kind the game table plays, role-plays included; the single-customer
    // role-play is Season Two's alone.
    for (const auto& entry : table) {
        if (entry.GameType == GameTypeDefine::Simulation3DMultipleCharacter && GetParam() != "dev-trainee")
            continue;
        EXPECT_TRUE(kinds.contains(entry.GameType)) << GameTypeDefineParser::ToString(entry.GameType);
    }
}

// Calls the other endpoints and parses each answer for both trainees, even where the lists are
// empty. What only the pilot company has is checked after the early return.
TEST_P(SampleWorldParses, ProgressBadgesPerformanceTasksNotesKnowledgeAndActionLearning)
{
    auto progress = model::CoreGameModel::ParseUserProgress(
        Get("/v3/UserProgress/Progress?userGuid=" + user + "&isContentfulStyle=False"));
    ASSERT_EQ(progress.ProgramsInProgress.size(), 1u);
    EXPECT_FALSE(progress.ProgramsInProgress[0].ModulesInProgress.empty());

    // The badge answer has an array at its root, so the text is parsed to JSON first and ReadValue
    // fills the vector; Parse is used for an answer that is one record.
    std::vector<std::shared_ptr<BadgeData>> badges;
    ASSERT_TRUE(JsonRecord::ReadValue(
        json::parse(Get("/v3/Badges/User?userExtId=" + user + "&excludeScenarioType=True")), badges));
    EXPECT_GE(badges.size(), 3u);
    std::vector<std::shared_ptr<BadgesUnlockedData>> unlocks;
    ASSERT_TRUE(JsonRecord::ReadValue(
        json::parse(Get("/v3/BadgeUnlocks?userId=" + user + "&isContentfulStyle=False")), unlocks));

    PerformanceDataV3 performance;
    ASSERT_TRUE(JsonRecord::Parse(
        Get("/v4/Performances/UserPerformances?userId=" + user + "&currentModuleId=-1"), performance));
    EXPECT_GT(performance.TotalUser, 0);
    PerformanceOverallV3 overall;
    ASSERT_TRUE(JsonRecord::Parse(Get("/v3/Performances/OverallScore?userId=" + user), overall));
    EXPECT_FALSE(overall.PerformanceCategories.empty());
    // Reports one play and reads the updated week from the same answer; with one entry posted,
    // CurrentPlayed has to be 1.
    auto activity = Client().Post(
        "/v3/Performances/Activity?userId=" + user + "&timeoffset=01:00:00&isContentfulStyle=False", bearer,
        R"([{"DatePlayed": 639000000000000000, "TimePlayed": 60}])", "application/json");
    ASSERT_EQ(activity->status, 200);
    PerformanceActivity week;
    ASSERT_TRUE(JsonRecord::Parse(activity->body, week));
    EXPECT_EQ(week.CurrentPlayed, 1);

    TasksModel::Tasks_t tasks;
    ASSERT_TRUE(TasksModel::ParseTaskList(Get("/v4/User/" + user + "/Tasks"), tasks));
    NotesModel notes;
    ASSERT_TRUE(JsonRecord::Parse(Get("/v3/User/" + user + "/Notes"), notes));
    NotesModelV2 moduleNotes;
    ASSERT_TRUE(JsonRecord::Parse(Get("/v4//User/" + user + "/Notes/10"), moduleNotes));
    auto knowledge = AskVoxlaModel::ParseAnswer(Get("/v4/ActiveLearning/GetAskVoxaData?userGuid=" + user));
    ASSERT_TRUE(knowledge->Guidelines);
    EXPECT_FALSE(knowledge->Guidelines->Items.empty());
    auto learning =
        ActionLearningModel::ParseAnswer(Get("/v3/ActiveLearning/GetLearningModules?userGuid=" + user));

    // An empty task list is a valid answer here, not an error. The checks after this need
    // missions, so the foundation trainee stops.
    if (user != "dev-trainee") {
        EXPECT_TRUE(tasks.empty()) << "the foundation company shows no missions";
        return;
    }
    // The pilot company's missions: tasks (with their archive), notes and action learning.
    ASSERT_FALSE(tasks.empty());
    EXPECT_FALSE(notes.Meetings.empty());
    EXPECT_FALSE(moduleNotes.Mission1.empty());
    auto tasksFolder = Extract(backend->TasksArchivePath());
    TasksModel::Tasks_t archived;
    std::ifstream list(tasksFolder / "tasks.json");
    ASSERT_TRUE(TasksModel::ParseTaskList(std::string(std::istreambuf_iterator<char>(list), {}), archived));
    EXPECT_EQ(archived.size(), tasks.size());
    // A task without a URL has no file to look for. For the others only the last part of the URL
    // is used, so a URL ending in /m/chat.xml needs chat.xml at the top of the archive.
    for (const auto& task : archived)
        if (!task->XmlChatmapperUrl.empty()) {
            EXPECT_TRUE(fs::exists(tasksFolder / fs::path(task->XmlChatmapperUrl).filename()))
                << task->XmlChatmapperUrl;
        }

    ASSERT_FALSE(learning->ActionModules.empty());
    for (const auto& item : learning->ActionModules) {
        SCOPED_TRACE(item->Tag);
        std::vector<std::shared_ptr<MissionItemModel>> missions;
        // Missions are asked for by the module's numeric id, while the archive is found by its
        // tag: tag X leads to X-tasks.zip with X.json inside.
        ASSERT_TRUE(
            JsonRecord::ReadValue(json::parse(Get("/v3/ActiveLearning/GetLearningData?userGuid=" + user +
                                                  "&actionModuleId=" + std::to_string(item->ActionModuleId))),
                                  missions));
        ASSERT_FALSE(missions.empty());
        auto extracted = Extract("/content/en-US/" + item->Tag + "-tasks.zip");
        std::vector<std::shared_ptr<MissionItemModel>> archivedMissions;
        std::ifstream file(extracted / (item->Tag + ".json"));
        ASSERT_TRUE(JsonRecord::ReadValue(json::parse(file), archivedMissions));
        // The records come from the archive's own mission list, so the check shows that the
        // archive is complete by itself.
        ModuleContentParser::AssetDict assets;
        for (const auto& mission : archivedMissions)
            for (const auto& task : mission->tasks)
                Add(assets, task->XmlChatmapper());
        EXPECT_EQ(Unbound(assets, extracted), std::vector<std::string>{});
    }
}

// Test names may hold only letters, digits and underscores, and the trainee names contain hyphens,
// so each gets a plain name here.
INSTANTIATE_TEST_SUITE_P(EachTrainee, SampleWorldParses, ::testing::Values("dev-trainee", "dev-trainee-zh"),
                         [](const auto& param) {
                             return param.param == "dev-trainee" ? "Pilot" : "Foundation";
                         });

} // namespace
