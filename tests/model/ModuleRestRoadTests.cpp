// The REST road of a module's content: no archive base URL or no module tag, so the training
// data (v2) and each medium come one by one.
#include "CoreContentSupport.h"
#include "model/core/ModuleRestRoad.h"
#include "model/records/QnAListening.h"
#include "model/records/QnAMultipleChoiceText.h"
#include "platform/files/File.h"
#include "platform/http/HttpClient.h"

#include <nlohmann/json.hpp>
#include <set>

namespace model_test {
namespace {

namespace fs = std::filesystem;
using devserver::SampleWorld;

const char* kV2 = "/api/v2/Modules/GetTrainingData";

// Fixture for loads of one module on the road without an archive. StartWith has to run first,
// because it replaces the model that LoadModule works on, and it also empties the server's request
// log. MediaRequests then reads that log, so its counts cover only what was asked after the last
// StartWith.
class ModuleRestRoadTest : public CoreContentTest {
protected:
    // Serves the sample basic information changed by `edit`, then loads it into a fresh model.
    void StartWith(const std::function<void(nlohmann::json&)>& edit)
    {
        auto info = SampleWorld::BasicInfo(SampleWorld::kUserId, MediaHost());
        edit(info);
        // The changed answer must be on the server before the fresh model loads its basic data,
        // since the model learns of the missing base URL or tag from that answer alone.
        training.SetBasicInfo(SampleWorld::kUserId, info);
        model = FreshModel();
        ASSERT_TRUE(LoadBasicData(*model));
        // Forgets the requests of the basic data, so that the tests count only what the module
        // load itself sends.
        server.ClearRequests();
    }
    // Returns true as soon as the load has ended in either way, done or failed. A caller that
    // needs success must still check IsDownloadCurrentModuleDone.
    bool LoadModule(int id)
    {
        // Counted before the start, so that a failure left from an earlier load doesn't end the
        // pump at once.
        size_t failures = session->failures.size();
        model->DownloadOrLoadModuleV2(model->FindModuleById(id));
        return Pump(
            [&] { return model->IsDownloadCurrentModuleDone() || session->failures.size() > failures; });
    }
    // The media paths the server was asked for, each with its count.
    std::map<std::string, int> MediaRequests() const
    {
        std::map<std::string, int> paths;
        // Only GET requests below /sp/ count as media; the training data request goes to another
        // path and stays out of the map.
        for (const auto& r : server.Requests())
            if (r.method == "GET" && r.path.starts_with("/sp/"))
                ++paths[r.path];
        return paths;
    }
};

// The profile holds an asset base URL in two places. Both are emptied, so that neither can supply
// the base of an archive address.
void NoAssetBase(nlohmann::json& info)
{
    info["UserProfile"]["Company"]["CustomAssetURLBase"] = "";
    info["UserProfile"]["Company"]["FtxContentfulData"]["AssetURLBase"] = "";
}

// Clears the tag of module 10 only, the one the tests load. Its asset base URL stays, so the
// missing tag alone has to keep the load off the archive.
void NoTag(nlohmann::json& info)
{
    for (auto& module : info["TrainingPrograms"][0]["Modules"])
        if (module["DatabaseId"] == 10)
            module["Tag"] = "";
}

} // namespace

TEST_F(ModuleRestRoadTest, AModuleWithoutArchiveComesThroughTheTrainingDataAndItsMedia)
{
    // Both reasons for leaving the archive must give the same requests, records and files, so one
    // body runs over the two edits.
    const std::pair<const char*, void (*)(nlohmann::json&)> cases[] = {{"no asset base URL", NoAssetBase},
                                                                       {"a module without tag", NoTag}};
    for (const auto& [what, edit] : cases) {
        SCOPED_TRACE(what);
        // The second case would otherwise start with the files the first one wrote, and the check
        // that media were fetched would no longer prove a download.
        fs::remove_all(device.folder() / "combinedModules");
        StartWith(edit);
        // Starts outside the range of a share, so that the 1.0 expected below can only come from a
        // progress report.
        float lastProgress = -1;
        // Connected after StartWith, which makes a new model; a connection made earlier would
        // listen to the old one.
        auto progress = model->DownloadModuleProgress().Connect([&](float f) { lastProgress = f; });
        ASSERT_TRUE(LoadModule(10));
        ASSERT_TRUE(model->IsDownloadCurrentModuleDone()) << "the module reaches done";
        EXPECT_TRUE(session->failures.empty());
        // Neither the archive nor the v4 training data may be asked for, not even as a first try
        // before v2.
        EXPECT_TRUE(server.Requests("GET", SampleWorld::ModuleArchivePath()).empty());
        EXPECT_TRUE(server.Requests("GET", "/api/v4/Modules/GetTrainingData").empty());
        auto v2 = server.Requests("GET", kV2);
        ASSERT_EQ(v2.size(), 1u);
        EXPECT_EQ(v2[0].Param("userGuid"), SampleWorld::kUserId);
        EXPECT_EQ(v2[0].Param("moduleId"), "10");
        EXPECT_EQ(v2[0].Header("Authorization"), "Bearer token-1");
        EXPECT_FLOAT_EQ(lastProgress, 1.0f);
        auto media = MediaRequests();
        EXPECT_FALSE(media.empty());
        for (const auto& [path, count] : media)
            EXPECT_EQ(count, 1) << path << " fetched once";

        // The games with their own ids and orders, typed, and bound to the files written.
        auto module = model->FindModuleById(10);
        ASSERT_EQ(module->TrainingSessions.size(), 2u);
        const auto& first = *module->TrainingSessions[0];
        EXPECT_EQ(first.DatabaseId, 100);
        ASSERT_EQ(first.Games.size(), 2u);
        EXPECT_EQ(first.Games[0]->DatabaseId, 1000);
        EXPECT_EQ(first.Games[1]->DatabaseId, 1001);
        // Question records come in a type of their own for each kind of game, so the cast proves
        // which type was made and not merely that a record exists.
        EXPECT_TRUE(std::dynamic_pointer_cast<QnAMultipleChoiceText>(first.Games[1]->QuestionsAnswers.at(0)));
        const auto& second = *module->TrainingSessions[1];
        ASSERT_EQ(second.Games.size(), 1u);
        EXPECT_TRUE(std::dynamic_pointer_cast<QnAListening>(second.Games[0]->QuestionsAnswers.at(0)));
        auto chat = first.Games[0]->XmlChatmapper;
        ASSERT_TRUE(chat);
        // Reads the file through the path held in the record, which shows that the record points
        // at the medium really written and not at its address on the server.
        EXPECT_EQ(platform::File::ReadAllText(chat->filePath).value_or(""),
                  "<conversation title=\"Opening\"/>");
        auto audio = second.Games[0]->AudioArchive;
        ASSERT_TRUE(audio);
        EXPECT_TRUE(fs::is_directory(audio->filePath))
            << "an archive medium is unpacked: " << audio->filePath;
        EXPECT_TRUE(fs::path(chat->filePath)
                        .string()
                        .starts_with((device.folder() / "combinedModules/Assets").string()));

        // A second model that loads only from the cache stands for a restart: the done mark must
        // have been saved along with the module.
        auto restarted = FreshModel();
        ASSERT_TRUE(restarted->LoadFromCache());
        EXPECT_TRUE(restarted->FindModuleById(10)->DownloadContentDone) << "cached";
    }
}

// The cases form one chain. The first starts the load, and each later one goes through the retry
// of the failure before it. A fault is served once, so the retry gets past it and meets the next:
// three loads fail at the training data, the fourth gets through it and fails at caller.wav, and
// the last retry finds no fault left.
TEST_F(ModuleRestRoadTest, EachFailureOffersItsRetryWhichLoadsWhatIsStillMissing)
{
    StartWith(NoAssetBase);
    struct Case {
        const char* what;
        std::string path;
        devserver::Fault fault;
        model::DownloadFailureKind kind;
    };
    // The third answer is well-formed JSON, but names module 11 where 10 was asked for, and must
    // be refused just like a malformed one.
    const Case cases[] = {
        {"training data refused", kV2, {.status = 503, .times = 1}, model::DownloadFailureKind::HttpStatus},
        {"training data malformed",
         kV2,
         {.status = 200, .body = "{\"value\": [", .times = 1},
         model::DownloadFailureKind::BadAnswer},
        {"training data of another module",
         kV2,
         {.status = 200, .body = R"({"value":{"databaseId":"11","games":[]}})", .times = 1},
         model::DownloadFailureKind::BadAnswer},
        {"a medium missing",
         "/sp/glisaud2/h12/caller.wav",
         {.status = 404, .times = 1},
         model::DownloadFailureKind::MediumStatus},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fault has to be in place before the load or retry begins, or the request could be
        // answered without it.
        server.InjectFault("GET", c.path, c.fault);
        size_t failures = session->failures.size();
        if (first)
            model->DownloadOrLoadModuleV2(model->FindModuleById(10));
        else
            session->lastRetry();
        first = false;
        ASSERT_TRUE(Pump([&] { return session->failures.size() > failures; }));
        EXPECT_EQ(session->failures.size(), failures + 1) << "one popup per failed load";
        EXPECT_EQ(session->failures.back().kind, c.kind);
        EXPECT_FALSE(model->IsDownloadCurrentModuleDone());
    }
    // The media still under way when the last load failed end first, and are kept.
    ASSERT_TRUE(Pump([] { return platform::http::HttpClient::Current().activeCount() == 0; }));
    // Taken only when no request is active, so that a late arrival can't raise a count between
    // this snapshot and the last retry.
    auto before = MediaRequests();
    session->lastRetry();
    ASSERT_TRUE(Pump([&] { return model->IsDownloadCurrentModuleDone(); }));
    for (const auto& [path, count] : MediaRequests()) {
        // Only the medium that answered 404 may be asked for again. For a path not in the
        // snapshot, before[path] gives 0, so a medium first fetched by the last retry would fail
        // the check too.
        if (path != "/sp/glisaud2/h12/caller.wav") {
            EXPECT_EQ(count, before[path]) << path << ": fetched before, not again";
        }
    }
}

TEST_F(ModuleRestRoadTest, GamesAndQuestionsMayComeAsJsonTextsOfTheirOwn)
{
    // The parser is called directly, without model or server. The module needs its id, because the
    // answer is checked against it.
    TrainingModuleData module;
    module.DatabaseId = 10;
    // The database id is a text here and the session id a number; both must end up as numbers in
    // the record.
    nlohmann::json game = {{"contentfulId", "g1"},          {"databaseId", "1000"},
                           {"trainingSessionId", 100},      {"sortOrder", 1},
                           {"trainingSessionSortOrder", 1}, {"gameTemplateType", "MultipleChoiceText"}};
    nlohmann::json questions =
        nlohmann::json::array({{{"contentfulId", "q1"}, {"Question", "Why \"now\"?"}}});
    // In this game the questions are a text inside a game that is itself a text. With the dump of
    // the whole answer, the quotes around "now" are escaped three times and must come out plain.
    auto asText = game;
    asText["questionsAnswers"] = questions.dump();
    auto asObject = game;
    asObject["contentfulId"] = "g2";
    asObject["questionsAnswers"] = questions;
    nlohmann::json answer = {{"value", {{"databaseId", "10"}, {"games", {asText.dump(), asObject}}}}};
    auto parsed = model::ModuleRestRoad::ParseAndDownloadModuleAssets(answer.dump(), module, false);
    ASSERT_EQ(parsed.games.size(), 2u);
    // Both games carry id 1000 and differ only in their contentfulId, yet neither is dropped or
    // merged.
    for (const auto& g : parsed.games) {
        EXPECT_EQ(g->DatabaseId, 1000);
        EXPECT_EQ(g->TrainingSessionId, 100);
        ASSERT_EQ(g->QuestionsAnswers.size(), 1u);
        auto q = std::dynamic_pointer_cast<QnAMultipleChoiceText>(g->QuestionsAnswers[0]);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->Question, "Why \"now\"?");
    }
    EXPECT_EQ(parsed.games[1]->ContentfulId, "g2");
    // Now a number instead of a text, and not the id of the module: the parser throws. The retry
    // test above meets the same mismatch as a BadAnswer.
    answer["value"]["databaseId"] = 11;
    EXPECT_THROW(model::ModuleRestRoad::ParseAndDownloadModuleAssets(answer.dump(), module, false),
                 std::runtime_error);
}

} // namespace model_test
