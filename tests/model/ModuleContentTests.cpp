/*
 * Tests the loading of a training module from end to end against a local server: the archive is
 * downloaded, extracted and joined with the training data into typed sessions and games, then
 * cached. Tests on the shared fixture start with the basic data loaded, arrange what the server
 * answers or how it fails, and pump frames until the module is done or a failure is recorded.
 * Failures reach the session's recorder, whose last retry callback plays the part of the user's
 * retry. Two static parser functions are also tested alone, without server or model.
 */
#include "CoreContentSupport.h"
#include "devserver/ContentArchive.h"
#include "model/ModuleContentParser.h"
#include "model/records/QnAListening.h"
#include "model/records/QnAMultipleChoiceText.h"
#include "platform/BackgroundTasks.h"
#include "platform/files/File.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace model_test {
namespace {

namespace fs = std::filesystem;
using devserver::SampleWorld;
using model::ModuleContentParser;

constexpr size_t MiB = 1048576;

// The modules must be known before one can be loaded, so each test starts after the basic data.
// What a test changes on the server has to be in place before it calls LoadModule, because that
// call starts the requests.
class ModuleContentTest : public CoreContentTest {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so no test goes on to look up
    // modules that were not loaded.
    void SetUp() override
    {
        CoreContentTest::SetUp();
        ASSERT_TRUE(LoadBasicData(*model));
    }

    // Looks the module up in the model at each call, so a test sees the model's present object and
    // not one kept from before a load.
    std::shared_ptr<TrainingModuleData> Module(int id) const { return model->FindModuleById(id); }

    // The sample archive with a large medium, so a transfer can be cut in the middle.
    void ServeLargeArchive()
    {
        // The added medium alone is 3 MiB of bytes that do not compress, so an answer cut after 2
        // MiB always ends inside the archive.
        auto entries = SampleWorld::ModuleArchiveEntries();
        entries.push_back({"big1_clip.mp4", Noise(3 * MiB, 3)});
        content.ServeArchive(SampleWorld::ModuleArchivePath(),
                             devserver::ContentArchive::Build(
                                 entries, kPassword, devserver::ContentArchive::Encryption::Aes256, false));
    }

    // True means that the load came to an end, not that it succeeded: a new failure ends the wait
    // as well. Callers therefore check IsDownloadCurrentModuleDone or the failures afterwards.
    bool LoadModule(int id)
    {
        // Counted before the load starts, because a failure can be recorded during the call
        // itself, as for a tag that is refused. Counted later, that failure would be missed and
        // the wait would run out.
        size_t failures = session->failures.size();
        model->DownloadOrLoadModuleV2(Module(id));
        return Pump(
            [&] { return model->IsDownloadCurrentModuleDone() || session->failures.size() > failures; });
    }
};

// Follows one load through a cut transfer, the retry, the parse and a restart. The server's
// request list shows what was fetched again and what was not.
TEST_F(ModuleContentTest, InterruptedArchiveResumesParsesIntoTypedGamesAndCaches)
{
    ServeLargeArchive();
    const auto path = SampleWorld::ModuleArchivePath();
    // The fault applies to one request only, so the first transfer breaks off after 2 MiB and the
    // retry is served normally.
    server.InjectFault("GET", path, devserver::Fault{.dropAfterBytes = 2 * MiB, .times = 1});
    float lastProgress = 0;
    auto progress = model->DownloadModuleProgress().Connect([&](float f) { lastProgress = f; });

    ASSERT_TRUE(LoadModule(10));
    // LoadModule returned because of the failure, so the module must still be not done here.
    ASSERT_EQ(session->failures.size(), 1u);
    EXPECT_FALSE(model->IsDownloadCurrentModuleDone());
    ASSERT_TRUE(session->lastRetry);
    session->lastRetry(); // the popup's retry
    ASSERT_TRUE(Pump([&] { return model->IsDownloadCurrentModuleDone(); }));

    auto requests = server.Requests("GET", path);
    ASSERT_EQ(requests.size(), 2u);
    // The bytes received before the cut are kept: the second request asks from offset 2 * 1048576,
    // "bytes=2097152-", and not from the start.
    EXPECT_EQ(requests[1].Header("Range"), "bytes=" + std::to_string(2 * MiB) + "-");
    EXPECT_FLOAT_EQ(lastProgress, 1.0f);
    EXPECT_FALSE(fs::exists(ModelFile("S1-combined.zip")));
    EXPECT_TRUE(fs::exists(ModelFile("Assets/big1_clip.mp4")));
    // One request although the archive took two: the training data is not asked for after the
    // broken transfer, only once the archive is whole.
    auto training = server.Requests("GET", "/api/v4/Modules/GetTrainingData");
    ASSERT_EQ(training.size(), 1u);
    EXPECT_EQ(training[0].Param("userGuid"), SampleWorld::kUserId);
    EXPECT_EQ(training[0].Param("moduleId"), "10");

    auto module = Module(10);
    ASSERT_EQ(module->TrainingSessions.size(), 2u);
    const auto& first = *module->TrainingSessions[0];
    EXPECT_EQ(first.DatabaseId, 100);
    ASSERT_EQ(first.Games.size(), 2u);
    EXPECT_EQ(first.Games[0]->DatabaseId, 1000);
    EXPECT_EQ(first.Games[1]->DatabaseId, 1001);
    EXPECT_EQ(first.Games[0]->GameType, GameTypeDefine::Game2DRolePlay);
    ASSERT_EQ(first.Games[1]->QuestionsAnswers.size(), 3u);
    // The list holds pointers to a common base, so the cast is what proves the parser chose the
    // right question type; it gives null for another one.
    EXPECT_TRUE(std::dynamic_pointer_cast<QnAMultipleChoiceText>(first.Games[1]->QuestionsAnswers[0]));
    const auto& second = *module->TrainingSessions[1];
    EXPECT_EQ(second.DatabaseId, 101);
    ASSERT_EQ(second.Games.size(), 1u);
    ASSERT_EQ(second.Games[0]->QuestionsAnswers.size(), 4u);
    EXPECT_TRUE(std::dynamic_pointer_cast<QnAListening>(second.Games[0]->QuestionsAnswers[0]));

    // Media bound from the extracted archive: bytes for files (a picture's held, others read from
    // disk when asked), the unpacked folder for archives.
    auto rolePlay = first.Games[0];
    ASSERT_TRUE(rolePlay->XmlChatmapper && rolePlay->XmlChatmapper->Bytes());
    auto project = rolePlay->XmlChatmapper->Bytes();
    EXPECT_EQ(std::string(project->begin(), project->end()), "<conversation title=\"Opening\"/>");
    ASSERT_TRUE(rolePlay->Icon && rolePlay->Icon->Bytes()); // its URL carries the image-service query
    ASSERT_TRUE(second.Games[0]->AudioArchive);
    EXPECT_EQ(fs::path(second.Games[0]->AudioArchive->filePath), ModelFile("Assets/aud1_voice"));
    ASSERT_TRUE(module->MissionsModel);
    ASSERT_EQ(module->MissionsModel->listMissionModel.size(), 3u);
    auto mission = module->MissionsModel->listMissionModel[0];
    EXPECT_TRUE(mission->BackgroundImageData()->Bytes());
    ASSERT_EQ(mission->tasks.size(), 5u);
    EXPECT_TRUE(mission->tasks[0]->XmlChatmapper()->Bytes());

    // Cached: a restart finds the module done with its sessions and games, and does not download.
    auto restarted = FreshModel();
    ASSERT_TRUE(restarted->LoadFromCache());
    auto cached = restarted->FindModuleById(10);
    ASSERT_TRUE(cached);
    EXPECT_TRUE(cached->DownloadContentDone);
    EXPECT_EQ(restarted->CurrentModuleId(), 10);
    ASSERT_EQ(cached->TrainingSessions.size(), 2u);
    EXPECT_EQ(cached->TrainingSessions[0]->Games.size(), 2u);
    restarted->DownloadOrLoadModuleV2(cached);
    // Still the two requests from before the restart, the cut one and its continuation: a module
    // cached as done adds none.
    EXPECT_EQ(server.Requests("GET", path).size(), 2u);
}

// The whole road: basic information (set up), the module archive, the parse, then a passing
// score posted changes the progress the backend answers next.
TEST_F(ModuleContentTest, ChainEndsInPassingScoresChangingTheProgressAnsweredNext)
{
    ASSERT_TRUE(LoadModule(10));
    ASSERT_TRUE(model->IsDownloadCurrentModuleDone());
    auto [before, beforeError] = Await(model->RefreshTrainingProgress());
    ASSERT_TRUE(before);
    // The state before the scores matters: without it, a session that was complete from the start
    // would let the last check pass.
    ASSERT_FALSE(model->FindModuleProgressById(10)->SessionProgresses[0].IsCompleted);

    // Games 1000 and 1001 are the two games of the first session, so passing both completes it.
    model->SyncScores({Score(1000, true), Score(1001, true)});
    // The refresh must wait for the submission to be recorded; sent earlier, it could be answered
    // with the progress from before the scores.
    ASSERT_TRUE(Pump([&] { return session->scoreSubmitted == 1; }));
    auto [after, afterError] = Await(model->RefreshTrainingProgress());
    ASSERT_TRUE(after);
    EXPECT_TRUE(model->FindModuleProgressById(10)->SessionProgresses[0].IsCompleted);
    EXPECT_EQ(session->events, std::vector<std::string>{"training_completed Season One 1"});
}

// A wrong password shows only at extraction, after a complete download. The archive is removed
// then, so the retry has to fetch it again, and it succeeds once the password is right.
TEST_F(ModuleContentTest, WrongPasswordDropsTheArchiveAndOffersTheDownloadAgain)
{
    model->SetArchivePassword("not-the-password");
    ASSERT_TRUE(LoadModule(10));
    ASSERT_EQ(session->failures.size(), 1u);
    EXPECT_EQ(session->failures[0].kind, model::DownloadFailureKind::Extraction);
    EXPECT_FALSE(fs::exists(ModelFile("S1-combined.zip")));
    model->SetArchivePassword(kPassword);
    session->lastRetry();
    ASSERT_TRUE(Pump([&] { return model->IsDownloadCurrentModuleDone(); }));
    // Neither the wrong password nor the right one may appear in a log message, including those
    // written when the extraction fails.
    for (const auto& e : driver.log().Entries())
        for (const char* secret : {"not-the-password", "sample-archive-pass"})
            EXPECT_EQ(e.message.find(secret), std::string::npos) << e.message;
}

// Each case gives a body that cannot be accepted, and each failure must leave a retry that works.
// The cases run as one chain on the same module, with the retry of one failure starting the next
// case.
TEST_F(ModuleContentTest, BadTrainingDataGoesToTheRetryRouteAndTheRetryParsesAgain)
{
    struct Case {
        const char* name;
        std::string body;
    };
    auto data = SampleWorld::TrainingData(MediaHost());
    auto repeated = data;
    repeated["elx"]["value"]["games"].push_back(data["elx"]["value"]["games"][0]);
    auto tooLarge = data;
    // 4294967296 is 2^32, one more than 32 unsigned bits can hold. Cut down to 32 bits it would
    // become 0 and pass for an ordinary id, so it has to be refused instead.
    tooLarge["elx"]["value"]["games"][0]["databaseId"] = "4294967296";
    auto unknownModule = data;
    unknownModule["elx"]["value"]["moduleInfo"]["extModuleId"] = "mod-unknown";
    const Case cases[] = {{"malformed", "{\"elx\": [1,"},
                          {"no module content", "{}"},
                          {"repeated game", repeated.dump()},
                          {"id beyond 32 bits", tooLarge.dump()},
                          {"unknown module", unknownModule.dump()}};
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The status is 200, so the failure comes from reading the body and not from the transfer.
        // Each fault serves one request, which leaves the proper answer for the retry after the
        // loop.
        server.InjectFault("GET", "/api/v4/Modules/GetTrainingData",
                           devserver::Fault{.status = 200, .body = c.body, .times = 1});
        size_t failures = session->failures.size();
        // Only the first case starts a load; the later ones use the retry recorded by the failure
        // before them, and so show that every failure renews it.
        if (first)
            ASSERT_TRUE(LoadModule(10));
        else
            session->lastRetry();
        first = false;
        // Needed for the retries, which return before their answer has come; after LoadModule the
        // new failure is already there.
        ASSERT_TRUE(Pump([&] { return session->failures.size() > failures; }));
        EXPECT_FALSE(model->IsDownloadCurrentModuleDone());
    }
    // The archive is extracted already: the retry only asks for the training data again.
    session->lastRetry();
    ASSERT_TRUE(Pump([&] { return model->IsDownloadCurrentModuleDone(); }));
    // Six attempts at the training data, five bad and one good, and still a single archive
    // request.
    EXPECT_EQ(server.Requests("GET", SampleWorld::ModuleArchivePath()).size(), 1u);
}

// The archive carries a content file whose games differ from the backend's answer in name and id,
// so each field checked below shows which of the two sources it came from.
TEST_F(ModuleContentTest, ContentFileInTheArchiveGivesTheGamesWithTheBackendsIds)
{
    auto data = SampleWorld::TrainingData(MediaHost());
    auto fileContent = data["elx"];
    for (auto& game : fileContent["value"]["games"]) {
        // Every game in the file gets id 1, so an id taken from there would show as 1 where the
        // backend's answer has 1000.
        game["databaseId"] = 1; // the file's ids are never used
        game["name"] = "From the file";
    }
    auto entries = SampleWorld::ModuleArchiveEntries();
    entries.push_back({"mod-s1.json", fileContent.dump()});
    content.ServeArchive(SampleWorld::ModuleArchivePath(),
                         devserver::ContentArchive::Build(entries, kPassword));
    ASSERT_TRUE(LoadModule(10));
    ASSERT_TRUE(model->IsDownloadCurrentModuleDone());
    auto game = Module(10)->TrainingSessions.at(0)->Games.at(0);
    EXPECT_EQ(game->Name, "From the file");
    EXPECT_EQ(game->DatabaseId, 1000);
    EXPECT_FALSE(Module(10)->MissionsModel); // the missions are not read with a content file
}

// A module of many media finds their files through one listing of the folder: every medium whose
// file came in the archive is bound, and the copies whose files never came are not.
TEST_F(ModuleContentTest, AModuleOfManyMediaBindsThoseItsArchiveBrought)
{
    auto data = SampleWorld::TrainingData(MediaHost());
    auto& games = data["elx"]["value"]["games"];
    // A copy, because the loop appends to the games it would otherwise walk over: appending can
    // invalidate the iteration, and later rounds would copy the copies.
    const auto originals = games;
    int index = 0;
    for (int copy = 0; copy < 8; ++copy)
        for (const auto& original : originals) {
            // The same media under asset folders the archive does not have.
            std::string text = original.dump();
            // Puts the copy's number in front of the asset folder's name: for copy 0,
            // "//h/sp/a2/b3/pic.png" becomes "//h/sp/c0a2/b3/pic.png", whose local name is
            // "c0a2_pic.png". Moving on by 4 steps past the match just handled; otherwise the
            // search would find it again without end.
            for (size_t at = 0; (at = text.find("/sp/", at)) != std::string::npos; at += 4)
                text.insert(at + 4, "c" + std::to_string(copy));
            auto game = nlohmann::json::parse(text);
            // Both ids are made unique, since a repeated game makes the whole parse fail.
            game["contentfulId"] = game["contentfulId"].get<std::string>() + "-c" + std::to_string(copy);
            game["databaseId"] = 50000 + index++;
            games.push_back(std::move(game));
        }
    training.SetTrainingData(10, data);
    ASSERT_TRUE(LoadModule(10));
    ASSERT_TRUE(model->IsDownloadCurrentModuleDone());

    std::set<std::string> archived;
    for (const auto& entry : SampleWorld::ModuleArchiveEntries())
        archived.insert(entry.name);
    size_t media = 0, bound = 0;
    for (const auto& trainingSession : Module(10)->TrainingSessions)
        for (const auto& game : trainingSession->Games)
            for (const auto& asset : game->GetContentfulAssets()) {
                auto name = ModuleContentParser::LocalMediaName(asset->url);
                if (name.empty() || name.ends_with(".zip"))
                    continue; // an archive medium names its folder whether or not it came
                ++media;
                const bool hasFile = asset->Bytes() && !asset->Bytes()->empty();
                // Checks both directions: a file that came must be bound, and a medium without a
                // file must not hold bytes.
                EXPECT_EQ(hasFile, archived.contains(name)) << asset->url;
                bound += hasFile ? 1 : 0;
            }
    // These two keep the loop from passing on nothing: enough media must have been seen, and at
    // least one must have had its file.
    EXPECT_GE(media, 64u);
    EXPECT_GT(bound, 0u);
}

// The parse hands its own copies of the sessions and missions to the cache's snapshot; the file
// it writes is the one a snapshot of the whole model writes, for a first load and a reload.
TEST_F(ModuleContentTest, TheCacheAfterAModuleParsesIsTheOneAFullSaveWrites)
{
    const auto cacheFile = ModelFile(model::CoreGameModel::kCoreGameDataFile).string();
    // Waits until no background task is running, so that the file is not read before a save still
    // under way has written it.
    auto savedAfterLoad = [&] {
        EXPECT_TRUE(Pump([] { return platform::BackgroundTasks::Current().running() == 0; }));
        return platform::File::ReadAllBytes(cacheFile);
    };
    for (int load = 0; load < 2; ++load) {
        // A module marked done is not loaded again, so the mark is cleared to make the second pass
        // a real reload.
        if (load == 1)
            Module(10)->DownloadContentDone = false;
        ASSERT_TRUE(LoadModule(10)) << load;
        ASSERT_TRUE(model->IsDownloadCurrentModuleDone()) << load;
        ASSERT_TRUE(Module(10)->MissionsModel);
        // Has to be read before SaveData, which writes the same file and would replace what the
        // parse left there.
        auto afterParse = savedAfterLoad();
        ASSERT_TRUE(afterParse);
        ASSERT_TRUE(model->SaveData());
        auto full = platform::File::ReadAllBytes(cacheFile);
        ASSERT_TRUE(full);
        EXPECT_TRUE(*afterParse == *full)
            << "load " << load << ": " << afterParse->size() << " bytes, a full save " << full->size();
    }
    // The media the games were bound to on the worker are kept.
    auto restarted = FreshModel();
    ASSERT_TRUE(restarted->LoadFromCache());
    auto cachedAudio = restarted->FindModuleById(10)->TrainingSessions.at(1)->Games.at(0)->AudioArchive;
    ASSERT_TRUE(cachedAudio);
    EXPECT_EQ(fs::path(cachedAudio->filePath), ModelFile("Assets/aud1_voice"));
}

// The trainee changes module while the first one's training data is still on its way. The late
// result must go to the module it was requested for, not to the one that is current when it
// arrives.
TEST_F(ModuleContentTest, ParseFinishingAfterTheTraineeMovedOnFillsItsOwnModule)
{
    // The delayed answer opens the gap the test needs: the archive is finished and the training
    // data requested, but nothing is parsed yet when the module changes.
    server.InjectFault("GET", "/api/v4/Modules/GetTrainingData", devserver::Fault{.delaySeconds = 0.3});
    model->DownloadOrLoadModuleV2(Module(10));
    ASSERT_TRUE(Pump([&] {
        return !model->Downloader().IsDownloading() &&
               server.Requests("GET", "/api/v4/Modules/GetTrainingData").size() == 1;
    }));
    model->DownloadOrLoadModuleV2(Module(11)); // no archive for it: stays not done
    // Waits on module 10's own mark, because the model's "current module done" now speaks of
    // module 11.
    ASSERT_TRUE(Pump([&] { return Module(10)->DownloadContentDone; }));
    EXPECT_EQ(Module(10)->TrainingSessions.size(), 2u);
    EXPECT_TRUE(Module(11)->TrainingSessions.empty());
    EXPECT_FALSE(Module(11)->DownloadContentDone);
}

// The tag becomes part of the archive's name, so "../S1" would lead out of its folder, "a/b" into
// another one, and "?x=1" would start a query. Each is refused within the call: the failure is
// counted without pumping a frame.
TEST_F(ModuleContentTest, ATagThatIsNotAPlainNameRequestsNothing)
{
    for (const char* tag : {"../S1", "a/b", "S1?x=1"}) {
        Module(10)->Tag = tag;
        size_t failures = session->failures.size();
        model->DownloadOrLoadModuleV2(Module(10));
        EXPECT_EQ(session->failures.size(), failures + 1) << tag;
    }
    // Setting up has made requests of its own, so only content paths are looked at, not the number
    // of requests.
    for (const auto& r : server.Requests())
        EXPECT_FALSE(r.path.starts_with("/content/")) << r.path;
}

// A local name joins the second path segment after the host to the file name and drops the query:
// "//h/s1/a2/b3/pic.png?fm=jpg&q=50" gives "a2_pic.png". A URL with too few segments gives an
// empty name.
TEST(ModuleContentParser, LocalMediaNamesAndSessionGrouping)
{
    struct Case {
        const char* url;
        const char* name;
    };
    const Case cases[] = {
        {"//h/s1/a2/b3/pic.png?fm=jpg&q=50", "a2_pic.png"},
        {"//h/s1/a2/b3/pic.jpg?q=50", "a2_pic.jpg"},
        {"//h/s1/a2/b3/voice.zip", "a2_voice.zip"},
        {"//h/s1/a2/b3/..\\..\\x.png", ""}, // a backslash name never reaches the disk
        {"//h/s1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModuleContentParser::LocalMediaName(c.url), c.name) << c.url;

    // Session orders 2, 1, 2 with game orders 1, 1, 0.
    std::vector<std::shared_ptr<GameData>> games;
    for (auto [id, sessionOrder, order] : {std::tuple{1, 2, 1}, {2, 1, 1}, {3, 2, 0}}) {
        auto g = std::make_shared<GameData>();
        g->DatabaseId = id;
        g->TrainingSessionId = 50 + sessionOrder;
        g->TrainingSessionSortOrder = sessionOrder;
        g->SortOrder = order;
        games.push_back(g);
    }
    // Games 1 and 3 share session 52 and game 2 is alone in 51. Sessions are sorted by their
    // order, so 51 comes first; inside 52, game 3 (order 0) goes before game 1 (order 1), although
    // it was given later.
    auto sessions = ModuleContentParser::GroupIntoSessions(games);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0]->SortOrder, 1);
    ASSERT_EQ(sessions[1]->Games.size(), 2u);
    EXPECT_EQ(sessions[1]->Games[0]->DatabaseId, 3);
    EXPECT_EQ(sessions[1]->Games[1]->DatabaseId, 1);
    EXPECT_EQ(sessions[1]->DatabaseId, 52);
}

// Several modules share the asset folder: an archive that fails part-way adds nothing to it and
// replaces nothing in it.
TEST_F(ModuleContentTest, AFailedExtractionLeavesTheSharedAssetFolderAsItWas)
{
    auto entries = SampleWorld::ModuleArchiveEntries();
    // An entry without a folder in its name lands directly in the asset folder, so an earlier file
    // of that name can be put there beforehand.
    auto plain = std::find_if(entries.begin(), entries.end(),
                              [](const auto& e) { return e.name.find('/') == std::string::npos; });
    ASSERT_NE(plain, entries.end());
    const std::string replaced = plain->name;
    entries.push_back({"zz_last.bin", Noise(MiB, 5)});
    auto bytes = devserver::ContentArchive::Build(entries, kPassword,
                                                  devserver::ContentArchive::Encryption::Pkware, false);
    // Damage the last entry's data, which comes after every other file.
    auto at = bytes.find("zz_last.bin");
    ASSERT_NE(at, std::string::npos);
    // The name is 11 characters long, so this byte lies about 5000 bytes past it, well inside the
    // entry's 1 MiB of data. XOR with a non-zero value is certain to change it, while the entries
    // before stay intact and extract normally.
    bytes[at + 11 + 5000] ^= 0x5a;
    content.ServeArchive(SampleWorld::ModuleArchivePath(), bytes);

    const auto assets = ModelFile("Assets");
    fs::create_directories(assets);
    std::ofstream(assets / "other_module.png") << "another module's";
    std::ofstream(assets / replaced) << "the file of an earlier load";
    // Sorted, because a directory is walked in no fixed order and two listings of the same files
    // could otherwise differ.
    auto listing = [](const fs::path& folder) {
        std::vector<std::string> names;
        for (auto& item : fs::recursive_directory_iterator(folder))
            names.push_back(fs::relative(item.path(), folder).string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = listing(assets);
    // The listing of the folder above also takes in anything the extraction might leave next to
    // the assets. Both are taken after the two files are planted, so those count as already there.
    const auto beside = listing(ModelFile(""));

    ASSERT_TRUE(LoadModule(10));
    ASSERT_EQ(session->failures.size(), 1u);
    EXPECT_EQ(session->failures[0].kind, model::DownloadFailureKind::Extraction);
    EXPECT_FALSE(model->IsDownloadCurrentModuleDone());
    EXPECT_EQ(listing(assets), before);
    // The listings compare names only; an overwritten file shows only in its content.
    EXPECT_EQ(platform::File::ReadAllText((assets / replaced).string()), "the file of an earlier load");
    EXPECT_EQ(listing(ModelFile("")), beside) << "no fresh folder and no archive left";
}

// Extraction and parsing run off the frame: frames keep coming while a large archive extracts.
TEST_F(ModuleContentTest, TheFrameKeepsTickingWhileALargeArchiveExtracts)
{
    auto entries = SampleWorld::ModuleArchiveEntries();
    // Adds 12 files of 2 MiB, 24 MiB in all, so that the extraction lasts over several frames.
    for (int i = 0; i < 12; ++i)
        entries.push_back(
            {"big" + std::to_string(i) + "_clip.mp4", Noise(2 * MiB, static_cast<uint32_t>(i))});
    content.ServeArchive(SampleWorld::ModuleArchivePath(),
                         devserver::ContentArchive::Build(
                             entries, kPassword, devserver::ContentArchive::Encryption::Aes256, false));
    int framesWhileWorking = 0;
    // Counts the frames that end while a background task is running. Work done on the frame itself
    // would hold the frames up and leave this count at zero.
    auto hook = driver.engine().AddFrameHook(engine::FramePhase::EndOfFrame, [&] {
        if (platform::BackgroundTasks::Current().running() > 0)
            ++framesWhileWorking;
    });
    ASSERT_TRUE(LoadModule(10));
    ASSERT_TRUE(model->IsDownloadCurrentModuleDone());
    EXPECT_GE(framesWhileWorking, 3);
    EXPECT_TRUE(fs::exists(ModelFile("Assets/big11_clip.mp4")));
    EXPECT_EQ(model->FindModuleById(10)->TrainingSessions.size(), 2u);
}

} // namespace
} // namespace model_test
