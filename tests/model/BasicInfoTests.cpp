/*
 * Tests how CoreGameModel gets its basic data: from the server on a first start, from its saved
 * file while the company's data version stays the same, and from the server again once that
 * version changes. LoadBasicData runs a load to its end, and the shared session counts resets,
 * sign-outs and failures. Because these counts go on across models, later checks expect running
 * totals or compare differences. FreshModel plays the restart, and tests change the sample answer
 * between two loads to see which side wins.
 */
#include "CoreContentSupport.h"
#include "platform/files/File.h"

#include <fstream>

namespace model_test {
namespace {

namespace fs = std::filesystem;
using devserver::SampleWorld;

std::string Read(const fs::path& path)
{
    // A text that no medium contains stands for a missing file, so the comparison fails and the
    // message names the cause.
    return platform::File::ReadAllText(path.string()).value_or("<missing>");
}

TEST_F(CoreContentTest, FirstStartResetsTakesTheAnswerAndWritesItsMedia)
{
    ASSERT_TRUE(LoadBasicData(*model));
    ASSERT_TRUE(model->IsBasicInfoDownloadDone());
    // A first start also goes through the session's reset, so later tests count on from one.
    EXPECT_EQ(session->resets, 1);
    ASSERT_TRUE(model->GetUserProfile());
    EXPECT_EQ(model->GetUserProfile()->ExtUserId, SampleWorld::kUserId);
    ASSERT_EQ(model->Programs().size(), 1u);
    const auto& modules = model->Programs()[0]->Modules;
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0]->DatabaseId, 10); // by sort order
    EXPECT_EQ(modules[1]->DatabaseId, 11);
    EXPECT_EQ(model->BaseAssetUrl(), MediaHost() + "/content");
    EXPECT_EQ(model->GetGuidelines().size(), 2u);

    // Named by asset and file: the two icons called season.png keep their own bytes.
    EXPECT_NE(SampleWorld::MediumBytes("/sp/icon10/h2/season.png"),
              SampleWorld::MediumBytes("/sp/icon11/h3/season.png"));
    EXPECT_EQ(Read(ModelFile("prog1_programme.png")), SampleWorld::MediumBytes("/sp/prog1/h1/programme.png"));
    EXPECT_EQ(Read(ModelFile("icon10_season.png")), SampleWorld::MediumBytes("/sp/icon10/h2/season.png"));
    EXPECT_EQ(Read(ModelFile("icon11_season.png")), SampleWorld::MediumBytes("/sp/icon11/h3/season.png"));
    EXPECT_EQ(Read(ModelFile("splash_welcome.jpg")), SampleWorld::MediumBytes("/sp/splash/h4/welcome.jpg"));
    // The introductory task's media, an archive unpacked into its folder.
    ASSERT_TRUE(model->Task0());
    EXPECT_EQ(Read(ModelFile("task0conv_intro.xml")), SampleWorld::MediumBytes("/sp/task0conv/h9/intro.xml"));
    EXPECT_EQ(Read(ModelFile("task0ctx_context.jpg")),
              SampleWorld::MediumBytes("/sp/task0ctx/h11/context.jpg"));
    // The archive's name becomes a folder, task0cards_cards, with the unpacked card inside. Only
    // the start of the PNG signature is compared.
    EXPECT_TRUE(Read(ModelFile("task0cards_cards/card1.png")).starts_with("\x89PNG"));
    EXPECT_TRUE(fs::exists(ModelFile(model::CoreGameModel::kCoreGameDataFile)));
    EXPECT_EQ(server.Requests("GET", "/api/v3/Users/UserInfo").at(0).Header("Authorization"),
              "Bearer token-1");
}

TEST_F(CoreContentTest, UnchangedDataVersionKeepsTheCacheAndFetchesNoMedia)
{
    ASSERT_TRUE(LoadBasicData(*model));
    // The name changes but the data version does not, so whichever name the second model shows
    // tells where its data came from.
    auto changed = SampleWorld::BasicInfo(SampleWorld::kUserId, MediaHost());
    changed["UserProfile"]["Name"] = "Renamed";
    training.SetBasicInfo(SampleWorld::kUserId, changed);
    server.ClearRequests();

    auto second = FreshModel();
    ASSERT_TRUE(LoadBasicData(*second));
    EXPECT_EQ(session->resets, 1);
    // The old name proves that the saved data won over the newer answer, and the request log below
    // shows that no medium was fetched again.
    EXPECT_EQ(second->GetUserProfile()->Name, "Development Trainee");
    ASSERT_EQ(second->Programs().size(), 1u);
    EXPECT_EQ(second->Programs()[0]->Modules.size(), 2u);
    for (const auto& r : server.Requests())
        EXPECT_FALSE(r.path.starts_with("/sp/")) << r.path;
}

TEST_F(CoreContentTest, ChangedDataVersionResetsAndKeepsTheUnsentQueues)
{
    ASSERT_TRUE(LoadBasicData(*model));
    // The failing upload keeps the score in the waiting queue, which is what the reset must not
    // lose.
    server.InjectFault("POST", "/api/UserScores/NewScoresBaseContentful", devserver::Fault{.status = 500});
    model->SyncScores({Score(1000, true)});
    ASSERT_TRUE(Pump([&] { return model->WaitingToPostScores().size() == 1; }));

    auto changed = SampleWorld::BasicInfo(SampleWorld::kUserId, MediaHost());
    changed["UserProfile"]["Name"] = "Renamed";
    changed["UserProfile"]["Company"]["DataVersion"] = 2;
    training.SetBasicInfo(SampleWorld::kUserId, changed);
    // The model folder goes, as in the session's reset; even the kept queue file goes here.
    const std::string queueFile = model->PendingUploadsFile();
    ASSERT_TRUE(fs::exists(queueFile));
    // Runs in the middle of the load, when the session is told to reset. It deletes the queue file
    // too, so the copy found afterwards can only have been written from the queue in memory.
    session->onReset = [&] {
        fs::remove_all(ModelFile("").parent_path());
        fs::remove(queueFile);
    };
    ASSERT_TRUE(LoadBasicData(*model));
    // The hook refers to a local of this test, so it is taken off the session once the load is
    // over.
    session->onReset = nullptr;
    EXPECT_TRUE(fs::exists(queueFile)) << "written again at once";
    EXPECT_EQ(session->resets, 2);
    EXPECT_EQ(model->GetUserProfile()->Name, "Renamed");
    EXPECT_EQ(model->CurrentModuleId(), -1);

    // The reset took the queue file; the score is still waiting after a restart.
    auto restarted = FreshModel();
    ASSERT_TRUE(restarted->LoadFromCache());
    ASSERT_EQ(restarted->WaitingToPostScores().size(), 1u);
    EXPECT_EQ(restarted->WaitingToPostScores()[0].GameID, 1000);
}

TEST_F(CoreContentTest, FailuresSignOutOnlyForAnUnknownUser)
{
    struct Case {
        const char* name;
        std::optional<int> status;
        std::string body;
        bool signsOut;
    };
    const Case cases[] = {
        {"unknown user", 404, R"({"message":"Can not find user with external id dev-trainee"})", true},
        {"server error", 500, R"({"message":"boom"})", false},
        {"malformed answer", 200, "{not json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own fault alone, so the one from the case before is removed first.
        server.ClearFaults();
        server.InjectFault("GET", "/api/v3/Users/UserInfo",
                           devserver::Fault{.status = c.status, .body = c.body});
        auto m = FreshModel();
        // The session is shared by the cases, so the counts are noted beforehand and only the
        // difference is checked.
        int loggedOut = session->loggedOut;
        size_t failures = session->failures.size();
        ASSERT_TRUE(LoadBasicData(*m));
        EXPECT_FALSE(m->IsBasicInfoDownloadDone());
        // Signing out and offering a retry exclude each other: the unknown user gives one sign-out
        // and no failure, the other two cases give one failure and no sign-out.
        EXPECT_EQ(session->loggedOut - loggedOut, c.signsOut ? 1 : 0);
        EXPECT_EQ(session->failures.size() - failures, c.signsOut ? 0u : 1u);
    }
    // The offered retry runs the whole load again.
    server.ClearFaults();
    ASSERT_TRUE(session->lastRetry);
    auto m = FreshModel();
    m->LoadBasicData();
    ASSERT_TRUE(Pump([&] { return m->IsBasicInfoDownloadDone(); }));
}

TEST_F(CoreContentTest, UnknownTokenGetsTheUnknownUserAnswer)
{
    // The server recognises the user by the access token, so a token it does not know leads to the
    // same sign-out as the 404 in the table above.
    api->SetAccessToken("someone-else");
    ASSERT_TRUE(LoadBasicData(*model));
    EXPECT_EQ(session->loggedOut, 1);
}

TEST_F(CoreContentTest, DamagedCacheCountsAsNone)
{
    // No load has run yet, so the test has to create the model's folder before it can put a file
    // there.
    fs::create_directories(ModelFile("").parent_path());
    std::ofstream(ModelFile(model::CoreGameModel::kCoreGameDataFile)) << "half a file";
    // HasCache at first goes by the file's presence alone. Only the failed load finds the damage,
    // and after it the model reports no cache, so the next load fetches everything as on a first
    // start.
    EXPECT_TRUE(model->HasCache());
    EXPECT_FALSE(model->LoadFromCache());
    EXPECT_FALSE(model->HasCache());
    ASSERT_TRUE(LoadBasicData(*model));
    EXPECT_TRUE(model->IsBasicInfoDownloadDone());
}

} // namespace
} // namespace model_test

namespace model_test {
namespace {

TEST_F(CoreContentTest, CacheGivesBackOnlyItsNamedFieldsAndSelectionFollowsIt)
{
    ASSERT_TRUE(LoadBasicData(*model));
    EXPECT_EQ(session->languages, std::vector<std::string>{"en-US"});
    auto module = model->FindModuleById(10);
    model->SetCurrentTrainingModule(module);
    model->SetCurrentTrainingProgram(model->FindProgramById(1));
    // Saves again, because the selection was made after the load had written its file.
    ASSERT_TRUE(model->SaveData());

    auto restarted = FreshModel();
    ASSERT_TRUE(restarted->LoadFromCache());
    // Compares pointers: the restored selection is the module in the loaded list and not a copy of
    // it.
    EXPECT_EQ(restarted->CurrentTrainingModule(), restarted->FindModuleById(10));
    EXPECT_FALSE(restarted->CurrentTrainingProgram()); // written, not taken back
    EXPECT_EQ(restarted->GetUserProfile()->ExtUserId, devserver::SampleWorld::kUserId);
    ASSERT_TRUE(restarted->Task0());
    ASSERT_TRUE(restarted->GetModuleGuidelines(10));
    EXPECT_EQ(restarted->GetModuleGuidelines(10)->ModuleName, "Season One");
    EXPECT_FALSE(restarted->GetModuleGuidelines(99));
    EXPECT_EQ(restarted->GetTrainingSessionIndex(100), -1); // no content yet
    restarted->SetCurrentTrainingModule(nullptr);
    EXPECT_EQ(restarted->CurrentModuleId(), -1);

    struct Case {
        std::string code;
        bool changes;
    };
    // The profile is shared with the model, so setting its locales here changes what
    // ChangeLanguage accepts, and the new locale can be read back from the same object.
    auto profile = restarted->GetUserProfile();
    profile->AvailableLocales = {"en-US", "zh-CN"};
    // An empty code, the language already in use and one that is not among the available locales
    // are refused. Only zh-CN, which is available and different from en-US, makes a change.
    for (const Case& c : {Case{"", false}, Case{"en-US", false}, Case{"fr-FR", false}, Case{"zh-CN", true}}) {
        EXPECT_EQ(restarted->ChangeLanguage(c.code), c.changes) << c.code;
    }
    EXPECT_EQ(profile->CurrentLocale, "zh-CN");
}

} // namespace
} // namespace model_test
