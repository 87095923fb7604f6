/*
 * Drives an ActionLearningModel against the devserver and checks when it takes the backend's
 * answer, when it keeps its own saved file, and which media files it writes. A test sets the
 * learning answer for kUser, awaits RefreshFromBackend, then looks at the model, the files and the
 * server's request log. The awaited value says whether a cache was used; no value, with an
 * exception beside it, means that the refresh failed. A restart is imitated by building another
 * model on the same data folder, so its modules come from disk, while the media map stays shared.
 */
#include "BadgesTestServer.h"
#include "model/actionlearning/ActionLearningModel.h"
#include "platform/files/File.h"

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace model_test {
namespace {

// Builds a learning answer whose modules count up from DatabaseId 1 and ActionModuleId 100.
// Completion also shifts the task id, so Answer(2, true) gives modules 1 and 2 and TaskId
// 8,000,000,001, a number too large for 32 bits. DownloadContentDone is sent as true so that a
// test can tell whether the model takes it over.
json Answer(int modules, bool completed)
{
    json list = json::array();
    for (int i = 0; i < modules; ++i)
        list.push_back({{"DatabaseId", i + 1},
                        {"ActionModuleId", 100 + i},
                        {"Tag", "AL_" + std::to_string(i)},
                        {"DownloadContentDone", true}});
    return {
        {"Task0",
         {{"TaskId", 8'000'000'000LL + (completed ? 1 : 0)}, {"Completed", completed}, {"Tag", "TASK_0"}}},
        {"ActionModules", list}};
}

// A PNG signature followed by a marker, so each served image has bytes of its own.
std::string Png(const std::string& marker)
{
    return std::string{"\x89PNG\r\n\x1a\n", 8} + marker;
}

class ActionLearningModelTest : public ProgressModelsTest {
protected:
    void SetUp() override
    {
        ProgressModelsTest::SetUp();
        // Media() yields URLs that start with "//" and have no scheme, so the model has to be told
        // which one to put in front. Models built inside a test do not pass through here and need
        // their own call before they download.
        model->SetAssetProtocol("http:");
    }

    std::string Media(const std::string& path) const
    {
        // The port is part of the URL, so this is of use only once the base SetUp has started the
        // server.
        return "//127.0.0.1:" + std::to_string(server.port()) + path;
    }
    std::string FileOf(const std::shared_ptr<ContentfulAsset>& record) const
    {
        // A missing record and an unreadable file both give an empty text, so a comparison with
        // expected bytes fails instead of dereferencing null.
        return record ? platform::File::ReadAllText(record->filePath).value_or("") : "";
    }
    // Two modules sharing one thumbnail, each with its own icon, and an introductory task with
    // a conversation and a context-screen image.
    json MediaAnswer()
    {
        server.Blob("/media/s1/thumb.png", Png("thumb"), "image/png");
        server.Blob("/media/s1/icon-a.png", Png("icon-a"), "image/png");
        server.Blob("/media/s2/icon-b.png", Png("icon-b"), "image/png");
        server.Blob("/media/s1/chat.xml", "<chat/>", "text/xml");
        server.Blob("/media/s1/intro.png", Png("intro"), "image/png");
        json modules = json::array();
        // The folder in front of the file name ends up in the local name, as in s1_thumb.png. The
        // icons lie in s1 and s2, while both modules name the same thumbnail URL.
        for (auto [id, icon] : {std::pair{1, "/media/s1/icon-a.png"}, std::pair{2, "/media/s2/icon-b.png"}})
            modules.push_back({{"DatabaseId", id},
                               {"Tag", "AL_" + std::to_string(id)},
                               {"ThumbnailUrl", Media("/media/s1/thumb.png")},
                               {"IconUrl", Media(icon)}});
        return {{"Task0",
                 {{"Tag", "TASK_0"},
                  {"XmlChatmapperUrl", Media("/media/s1/chat.xml")},
                  {"ContextScreens", json::array({{{"ImageUrl", Media("/media/s1/intro.png")}}})}}},
                {"ActionModules", modules}};
    }

    // Runs before SetUp has created the ApiService. That works because the backend port is built
    // without a client and is first used when a test makes a request.
    std::shared_ptr<ActionLearningModel> model =
        std::make_shared<ActionLearningModel>(DataFolder(), TestBackend(), media);
};

TEST_F(ActionLearningModelTest, AFreshInstallHasNoCacheAndNoModules)
{
    EXPECT_EQ(model->ActionLearningFilePath, DataFolder() + "/combinedModules/actionLearning.zarvo");
    EXPECT_FALSE(model->LoadFromCache());
    EXPECT_TRUE(model->ActionModules.empty());
}

TEST_F(ActionLearningModelTest, WithoutACacheTheAnswerIsTakenAndSavedButNotItsLocalFlags)
{
    learningRoutes.SetLearningModules(kUser, Answer(1, false));
    auto [usedCache, error] = Await(model->RefreshFromBackend(kUser));
    ASSERT_TRUE(usedCache) << engine::rx::ErrorMessage(error);
    // False means that no cache was there and the answer itself was taken; the refresh has still
    // succeeded.
    EXPECT_FALSE(*usedCache);
    ASSERT_EQ(model->ActionModules.size(), 1u);
    EXPECT_FALSE(model->ActionModules[0]->DownloadContentDone); // only this device sets it
    EXPECT_TRUE(model->HasCache());
    EXPECT_EQ(server.Requests("GET", "/api/v3/ActiveLearning/GetLearningModules")[0].Param("userGuid"),
              kUser);
}

TEST_F(ActionLearningModelTest, WithACacheOnlyTheIntroductoryTaskStateIsRefreshed)
{
    learningRoutes.SetLearningModules(kUser, Answer(1, false));
    Await(model->RefreshFromBackend(kUser));
    // The selection is the very object in the list. The pointer comparison after reopening checks
    // that loading links it to the list again instead of making a second copy.
    model->CurrentActionLearning = model->ActionModules[0];
    model->ActionModules[0]->DownloadContentDone = true;
    // The refresh saved the model before these two changes were made, so they need a save of their
    // own to reach the reopened model.
    ASSERT_TRUE(model->SaveData());

    learningRoutes.SetLearningModules(kUser, Answer(2, true));
    auto reopened = std::make_shared<ActionLearningModel>(DataFolder(), TestBackend(), media);
    auto [usedCache, error] = Await(reopened->RefreshFromBackend(kUser));
    ASSERT_TRUE(usedCache && *usedCache);
    EXPECT_EQ(reopened->ActionModules.size(), 1u); // the new module waits until the cache is gone
    EXPECT_EQ(reopened->CurrentActionLearning, reopened->ActionModules[0]);
    EXPECT_TRUE(reopened->ActionModules[0]->DownloadContentDone);
    // The task comes from the second answer, completed and with the id ending in 1, while the
    // module list still has the one entry of the first answer.
    EXPECT_TRUE(reopened->Task0->Completed);
    EXPECT_EQ(reopened->Task0->TaskId, 8'000'000'001LL);

    // Nothing was saved by that refresh.
    auto third = std::make_shared<ActionLearningModel>(DataFolder(), TestBackend(), media);
    ASSERT_TRUE(third->LoadFromCache());
    EXPECT_FALSE(third->Task0->Completed);
}

TEST_F(ActionLearningModelTest, AFailedRequestChangesNothing)
{
    server.InjectFault("GET", "/api/v3/ActiveLearning/GetLearningModules", devserver::Fault{.status = 500});
    auto [usedCache, error] = Await(model->RefreshFromBackend(kUser));
    EXPECT_FALSE(usedCache);
    EXPECT_TRUE(error);
    // If a failed first load left a file behind, the next start would take it for a cache and
    // refresh only the task.
    EXPECT_FALSE(model->HasCache());
}

TEST_F(ActionLearningModelTest, AFirstLoadWritesEachMediumOnceAndTheCacheKeepsTheFiles)
{
    learningRoutes.SetLearningModules(kUser, MediaAnswer());
    auto [usedCache, error] = Await(model->RefreshFromBackend(kUser));
    ASSERT_TRUE(usedCache) << engine::rx::ErrorMessage(error);

    // The shared thumbnail is fetched once and both modules are written from that download.
    EXPECT_EQ(server.Requests("GET", "/media/s1/thumb.png").size(), 1u);
    const std::string folder = DataFolder() + "/combinedModules/";
    auto& modules = model->ActionModules;
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0]->ThumbnailImageData()->filePath, folder + "s1_thumb.png");
    EXPECT_EQ(FileOf(modules[1]->ThumbnailImageData()), Png("thumb"));
    EXPECT_EQ(FileOf(modules[0]->IconData()), Png("icon-a"));
    EXPECT_EQ(FileOf(modules[1]->IconData()), Png("icon-b"));
    EXPECT_EQ(FileOf(model->Task0->XmlChatmapper()), "<chat/>");
    EXPECT_EQ(model->Task0->XmlChatmapper()->filePath, folder + "s1_chat.xml");
    EXPECT_EQ(FileOf(model->Task0->ContextScreens[0]->Image), Png("intro"));

    // The saved model points at the written files, and a later entry downloads nothing.
    server.ClearRequests();
    auto reopened = std::make_shared<ActionLearningModel>(DataFolder(), TestBackend(), media);
    reopened->SetAssetProtocol("http:");
    auto [again, againError] = Await(reopened->RefreshFromBackend(kUser));
    ASSERT_TRUE(again && *again) << engine::rx::ErrorMessage(againError);
    EXPECT_EQ(FileOf(reopened->ActionModules[1]->IconData()), Png("icon-b"));
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(ActionLearningModelTest, MediaAlreadyHeldInTheSessionAreNotFetchedAgain)
{
    auto answer = MediaAnswer();
    // The key is the URL exactly as the answer spells it, without a scheme. The record is empty
    // and names no file: being present in the map is enough to skip the download. The icon is
    // still fetched, so the skip applies to the single URL.
    media->Set(Media("/media/s1/thumb.png"), std::make_shared<ContentfulAsset>());
    learningRoutes.SetLearningModules(kUser, answer);
    auto [usedCache, error] = Await(model->RefreshFromBackend(kUser));
    ASSERT_TRUE(usedCache) << engine::rx::ErrorMessage(error);
    EXPECT_TRUE(server.Requests("GET", "/media/s1/thumb.png").empty());
    EXPECT_EQ(server.Requests("GET", "/media/s2/icon-b.png").size(), 1u);
}

TEST_F(ActionLearningModelTest, AFailedMediumDownloadSavesNothing)
{
    learningRoutes.SetLearningModules(kUser, MediaAnswer());
    // One medium out of five fails, and the whole refresh fails with it. With no cache saved, the
    // next attempt is a full first load again.
    server.InjectFault("GET", "/media/s2/icon-b.png", devserver::Fault{.status = 404});
    auto [usedCache, error] = Await(model->RefreshFromBackend(kUser));
    EXPECT_FALSE(usedCache);
    EXPECT_TRUE(error);
    EXPECT_FALSE(model->HasCache());
}

TEST(ActionLearningLocalMediaName, JoinsTheAssetIdAndTheFileStem)
{
    // Two media of one content space with one file name stay apart by their asset ids.
    const std::pair<std::string, std::string> cases[] = {
        {"//images.example.net/space1/asset2/hash3/pic.png", "asset2_pic"},
        {"//images.example.net/space1/asset3/hash4/pic.png", "asset3_pic"},
        {"https://images.example.net/space1/asset2/pic.jpg?q=50", "asset2_pic"},
        {"https://images.example.net/space1/pic.jpg?q=50", "_pic"},
        {"//host/pic.png", "_pic"},
    };
    // The id is the second path segment, provided the file name comes after it:
    // space1/asset2/hash3/pic.png gives asset2_pic. In space1/pic.jpg the second segment is
    // already the file, so the id stays empty and the name is _pic. Extension and query are
    // dropped.
    for (auto& [url, name] : cases)
        EXPECT_EQ(ActionLearningModel::LocalMediaName(url), name) << url;
}

} // namespace
} // namespace model_test
