/*
 * Runs the core model against a development server and checks package subscriptions and guideline
 * files from both ends: the requests and state on the server, and the records and files on the
 * device. Each test starts with the basic data loaded and module 10 as the current one. Calls that
 * return an answer are awaited; the others only start work, so the tests pump until the effect
 * shows. The request log is cleared before steps whose traffic is counted.
 */
#include "CoreContentSupport.h"
#include "devserver/SubscriptionRoutes.h"
#include "platform/files/File.h"

namespace model_test {
namespace {

namespace fs = std::filesystem;
using devserver::SampleWorld;

class GuidelineAndPackageTest : public CoreContentTest {
protected:
    void SetUp() override
    {
        CoreContentTest::SetUp();
        // The module can only be found once the basic data is loaded. A fatal failure here makes
        // gtest skip the test body, so no test runs on a half-filled model.
        ASSERT_TRUE(LoadBasicData(*model));
        model->SetCurrentTrainingModule(model->FindModuleById(10));
    }

    // Looks the record up anew on each call, and at() throws for an index that is not there.
    std::shared_ptr<EpisodeGuidelineData> Guideline(size_t index) const
    {
        return model->GetModuleGuidelines(10)->EpisodeGuidelines.at(index);
    }

    // Constructed with the fixture, so it exists before SetUp loads data. Tests read the server's
    // view of packages and view states from it.
    devserver::SubscriptionRoutes subscriptions{server, "/api/"};
};

TEST_F(GuidelineAndPackageTest, SyncSendsOnePutPerChangeAndOnePostPerNewPackage)
{
    // The backend knows p1 (interested) and p2 (not).
    for (auto [id, interested] : {std::pair{"p1", true}, {"p2", false}}) {
        auto [answer, error] = Await(model->PostPackageSubscription(id, interested));
        ASSERT_TRUE(answer);
    }
    // Fills the model's own list, which the sync below needs to tell a change from a new package.
    auto [list, listError] = Await(model->GetPackageSubscriptions());
    ASSERT_TRUE(list);
    ASSERT_EQ(model->PackageSubscriptions()->size(), 2u);
    // Drops the two setup posts, so only the sync's own requests are counted.
    server.ClearRequests();

    // p1 goes from true to false and needs a PUT, p2 is already false and needs nothing, and the
    // third is unknown and needs a POST: two requests for three entries.
    model->SyncProgramSubscriptions({{"p1", false}, {"p2", false}, {"p 3&x", true}});
    ASSERT_TRUE(Pump([&] { return subscriptions.Packages(SampleWorld::kUserId).size() == 3; }));
    // Three packages on the server only prove that the POST arrived; the PUT for p1 adds none, so
    // the request count is awaited as well.
    ASSERT_TRUE(Pump([&] { return server.Requests().size() == 2; }));

    auto puts = server.Requests("PUT", "/api/PackageSubscriptions/Update");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].Param("packageExternalId"), "p1");
    EXPECT_EQ(puts[0].Param("isInterested"), "False");
    EXPECT_EQ(puts[0].body, "");
    EXPECT_EQ(puts[0].Header("Content-Length"), "0");
    EXPECT_EQ(puts[0].Header("Content-Type"), "application/json");
    auto posts = server.Requests("POST", "/api/PackageSubscriptions/New");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].Param("packageExternalId"), "p 3&x"); // escaped on the way, whole on arrival
    EXPECT_EQ(posts[0].body, "fakeData");
    EXPECT_NE(posts[0].Header("Content-Type").value_or(""), "application/json");

    // The server logs a request before its handler runs, so its state may lag the log a little.
    const std::map<std::string, bool> expected{{"p1", false}, {"p2", false}, {"p 3&x", true}};
    EXPECT_TRUE(Pump([&] { return subscriptions.Packages(SampleWorld::kUserId) == expected; }));
    // The model's list must gain the new package exactly once, without a second fetch by the test.
    ASSERT_TRUE(Pump([&] {
        const auto& known = *model->PackageSubscriptions();
        return known.size() == 3 && std::count_if(known.begin(), known.end(),
                                                  [](const auto& r) { return r.PackageId == "p 3&x"; }) == 1;
    }));
}

TEST_F(GuidelineAndPackageTest, ThePdfShownMarksViewedCreatesTheStateThenUpdates)
{
    EXPECT_EQ(model->currentGuidelinesVersion, model::CoreGameModel::GuidelinesVersion::Guidelines);
    auto guideline = Guideline(0);
    auto [download, error] = Await(model->OnDownloadPDFGuidelineData(guideline));
    ASSERT_TRUE(download);
    EXPECT_FALSE(guideline->IsView) << "downloaded is not yet viewed";
    EXPECT_EQ(guideline->PDFContentData->contentType, "application/pdf");
    // The file name joins the guideline's id and the last part of the address: pdf1 and
    // opening.pdf give pdf1_opening.pdf.
    EXPECT_EQ(platform::File::ReadAllText((device.folder() / "guidelines" / "pdf1_opening.pdf").string()),
              SampleWorld::MediumBytes("/sp/pdf1/h12/opening.pdf"));
    EXPECT_TRUE(subscriptions.ViewStates().empty());

    model->MarkGuidelineViewed(guideline);
    EXPECT_TRUE(guideline->IsView);
    // The flag turns true only after the server has answered. Later reports depend on it to be
    // sent as updates, so the test must wait here.
    ASSERT_TRUE(Pump([&] { return guideline->HasCreatedOnDashboard; }));
    model->MarkGuidelineViewed(guideline);
    model->OnPutGuidelineViewState(*guideline);
    // Two further calls were made, yet the expected total is two states: one created and one
    // updated.
    ASSERT_TRUE(Pump([&] { return subscriptions.ViewStates().size() == 2; }));
    auto states = subscriptions.ViewStates();
    EXPECT_EQ(states[0].first, "created");
    EXPECT_EQ(states[0].second["isView"], true);
    EXPECT_EQ(states[0].second["guideLineExternalId"], "pdf1");
    EXPECT_EQ(states[0].second["moduleId"], 10);
    EXPECT_EQ(states[1].first, "updated");

    // Kept with the set in the cache at the next save point.
    ASSERT_TRUE(model->SaveData());
    // A new model has only the cache to read from, so both flags must have been saved with the
    // guideline.
    auto restarted = FreshModel();
    ASSERT_TRUE(restarted->LoadFromCache());
    auto kept = restarted->GetModuleGuidelines(10)->EpisodeGuidelines.at(0);
    EXPECT_TRUE(kept->IsView);
    EXPECT_TRUE(kept->HasCreatedOnDashboard);
}

TEST_F(GuidelineAndPackageTest, APdfTheViewerRefusedIsDeletedAndForgotten)
{
    auto guideline = Guideline(0);
    auto [download, error] = Await(model->OnDownloadPDFGuidelineData(guideline));
    ASSERT_TRUE(download);
    const auto file = device.folder() / "guidelines" / "pdf1_opening.pdf";
    ASSERT_TRUE(fs::exists(file));
    // Copied before the call below, so the address can be compared after the record was changed.
    const auto url = guideline->PDFContentData->url;

    model->ForgetGuidelinePdf(guideline);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(guideline->PDFContentData->contentType.empty());
    EXPECT_TRUE(guideline->PDFContentData->filePath.empty());
    EXPECT_EQ(guideline->PDFContentData->url, url) << "the address stays, to download it again";
    EXPECT_FALSE(guideline->IsView);
    EXPECT_TRUE(subscriptions.ViewStates().empty());
}

TEST_F(GuidelineAndPackageTest, ThumbnailsSkipGuidelinesWithoutOneAndFailuresOfferARetry)
{
    auto [downloads, error] = Await(model->OnDownloadCurrentModuleThumbnailGuidelineData());
    ASSERT_TRUE(downloads);
    // The module has at least two guidelines, but only one has a thumbnail; the other is skipped
    // without an error.
    EXPECT_EQ(downloads->size(), 1u);
    EXPECT_EQ(platform::File::ReadAllText((device.folder() / "guidelines" / "thumb1_opening.png").string()),
              SampleWorld::MediumBytes("/sp/thumb1/h13/opening.png"));
    EXPECT_TRUE(model->GetModuleGuidelines(10)->HasDownloadedThumbnail);
    // Held in the folder: not fetched again.
    server.ClearRequests();
    auto [again, none2] = Await(model->OnDownloadCurrentModuleThumbnailGuidelineData());
    ASSERT_TRUE(again);
    // Nothing left to fetch is a success with an empty list, not a failure.
    EXPECT_TRUE(again->empty());
    EXPECT_TRUE(server.Requests("GET", "/sp/thumb1/h13/opening.png").empty());

    server.InjectFault("GET", "/sp/pdf2/h14/closing.pdf", devserver::Fault{.status = 500});
    auto [none, failure] = Await(model->OnDownloadPDFGuidelineData(Guideline(1)));
    EXPECT_FALSE(none);
    EXPECT_TRUE(failure);
    // The failure reaches the caller as an error and the session as an entry with a retry action.
    ASSERT_EQ(session->failures.size(), 1u);
    EXPECT_FALSE(Guideline(1)->IsView);
    EXPECT_FALSE(fs::exists(device.folder() / "guidelines" / "pdf2_closing.pdf"));
    // The fault has to go before the retry, or the same request would meet status 500 again.
    server.ClearFaults();
    session->lastRetry();
    // The retry returns no answer to await, so the file's arrival is the sign that it worked.
    ASSERT_TRUE(Pump([&] { return fs::exists(device.folder() / "guidelines" / "pdf2_closing.pdf"); }));
}

} // namespace
} // namespace model_test
