// The Guidelines and Briefs panels against the sample backend: what each visit fetches, how the
// view marks follow the statuses and the downloads, and what opens in the viewer.
#include "engine/Lifetime.h"
#include "model/content/ContentfulAsset.h"
#include "model/records/EpisodeGuidelineData.h"
#include "model/records/ModuleGuidelineData.h"
#include "model/records/TrainingModuleData.h"
#include "platform/files/WriteBehind.h"
#include "platform/pdf/PdfView.h"
#include "tests/training/TrainingWorld.h"
#include "training/guidelines/BriefContentPresenter.h"
#include "training/guidelines/EpisodeGuidelineItemPresenter.h"
#include "training/guidelines/GuidelineItemPresenter.h"
#include "training/guidelines/GuidelinesContentPresenter.h"
#include "training/guidelines/ModuleGuidelineItemPresenter.h"
#include "webviews/CustomPDFViewer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using training_test::TrainingWorld;

namespace {

// Opens the Guidelines and Briefs panels in a running training world and checks each step from
// several sides: the requests the server recorded, the guideline records in the core model, the
// rows and viewer on screen, and the log. GuidelinesVisit brings the world up to the training
// screen and offers the steps the tests share: opening and leaving the panel, finding a row and
// waiting for a request to be recorded. The guideline tests clear the recorded requests before the
// step they measure, so their counts cover only what came after.
constexpr const char* kStatuses = "/v1/GuidelineStatuses";
// This picture and the PDF below belong to the guideline whose row the tests look up as "pdf1".
constexpr const char* kOpeningThumbnail = "/sp/thumb1/h13/opening.png";
constexpr const char* kOpeningPdf = "/sp/pdf1/h12/opening.pdf";

// Building it already runs the app to the training screen. `world` must stay declared before
// `training`, whose initializer uses it; a null `training` means the screen was not reached, so
// tests check that first.
struct GuidelinesVisit {
    TrainingWorld world;
    TrainingPresenterV2* training{world.RunToTrainingAfterLoad()};

    // Gives null when there is no such panel. The outcome of the wait is not reported, so callers
    // check what they need on the panel itself.
    GuidelinesContentPresenter* Open()
    {
        world.Navigation()->OpenPanel("Guidelines");
        auto* panel = engine::FindObjectOfType<GuidelinesContentPresenter>(true);
        world.RunUntil([&] { return panel && panel->_guidelinesContentPanel->activeSelf(); }, 10);
        world.Settle(5);
        return panel;
    }
    void Leave()
    {
        world.Navigation()->OpenPanel("Training");
        world.Settle(5);
    }
    // A null panel or one without a module header gives an empty list, so callers may pass on what
    // Open returned. Empty entries are skipped before their game object is asked for.
    std::vector<EpisodeGuidelineItemPresenter*> Rows(GuidelinesContentPresenter* panel, bool shownOnly = true)
    {
        std::vector<EpisodeGuidelineItemPresenter*> rows;
        if (auto* header = panel ? panel->ModuleGuideItem() : nullptr)
            for (auto& row : header->episodeGuidelines)
                if (row && (!shownOnly || row->gameObject()->activeSelf()))
                    rows.push_back(row.Get());
        return rows;
    }
    // Searches the shown rows only, and gives null when none carries the id, so check the result
    // before using it.
    EpisodeGuidelineItemPresenter* Row(GuidelinesContentPresenter* panel, const std::string& id)
    {
        for (auto* row : Rows(panel))
            if (row->GetGuidelinesData() && row->GetGuidelinesData()->RichPdfContentfulId == id)
                return row;
        return nullptr;
    }
    // The server files a request once its answer is out, which may be after the app has it.
    bool Filed(const std::string& method, const std::string& path, size_t count)
    {
        // The count must match exactly, and it covers everything since the last ClearRequests. It
        // returns as soon as the count is reached, so a surplus request that comes later needs a
        // check of its own.
        return world.RunUntil([&] { return world.server.Requests(method, path).size() == count; }, 5);
    }
    bool IndicatorUp() const
    {
        // Without an indicator instance nothing is shown, which counts as not up.
        auto* indicator = LoadingIndicatorPresenter::Instance();
        return indicator && indicator->IsPlaying();
    }
};

} // namespace

TEST(GuidelinesPanel, TheThumbnailsAreFetchedOnceAndEveryVisitReadsTheStatuses)
{
    GuidelinesVisit visit;
    ASSERT_NE(visit.training, nullptr);
    auto& world = visit.world;
    // Main, made again with the module's set in place, had the panel fetch them once.
    EXPECT_EQ(world.server.Requests("GET", kOpeningThumbnail).size(), 1u);
    EXPECT_TRUE(world.Core()->GetGuidelines().at(10)->HasDownloadedThumbnail);
    // Seen on another device: one of this module's, one of another module's.
    world.backend->subscriptions().SetGuidelineStatus(world.backend->TraineeId(), 10, "pdf2", true);
    // Both statuses are set on the backend only, so the app can learn of them only by reading the
    // statuses when the panel opens.
    world.backend->subscriptions().SetGuidelineStatus(world.backend->TraineeId(), 11, "pdf3", true);
    world.server.ClearRequests();

    auto* panel = visit.Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(visit.Filed("GET", kStatuses, 1));
    // Checked after the status request was recorded, so the visit has had time to ask for pictures
    // if it were going to.
    EXPECT_TRUE(world.server.Requests("GET", kOpeningThumbnail).empty());
    EXPECT_NE(visit.Row(panel, "pdf1")->_guideLineImage->sprite(), nullptr);
    ASSERT_EQ(visit.Rows(panel).size(), 2u);
    ASSERT_NE(visit.Row(panel, "pdf1"), nullptr);
    ASSERT_NE(visit.Row(panel, "pdf2"), nullptr);
    // pdf1 has no status on the backend and stays unmarked, while pdf2 was set as viewed above.
    EXPECT_FALSE(visit.Row(panel, "pdf1")->IsViewMarkShown());
    EXPECT_TRUE(visit.Row(panel, "pdf2")->IsViewMarkShown()) << "the other device's view";
    EXPECT_TRUE(visit.Row(panel, "pdf2")->GetGuidelinesData()->HasCreatedOnDashboard);
    // The other module's status reaches its set when it has one, and is skipped when not.
    const auto& sets = world.Core()->GetGuidelines();
    // Whether the app holds a set for module 11 is left open. If it does, pdf3 alone may be marked
    // as viewed.
    if (auto other = sets.find(11); other != sets.end() && other->second) {
        for (const auto& guideline : other->second->EpisodeGuidelines)
            EXPECT_EQ(guideline->IsView, guideline->RichPdfContentfulId == "pdf3");
    }
    EXPECT_FALSE(visit.IndicatorUp());

    visit.Leave();
    world.server.ClearRequests();
    panel = visit.Open();
    // The requests were cleared after leaving, so this one belongs to the second visit.
    EXPECT_TRUE(visit.Filed("GET", kStatuses, 1));
    EXPECT_TRUE(world.server.Requests("GET", kOpeningThumbnail).empty()) << "fetched once per module";
    EXPECT_EQ(visit.Rows(panel).size(), 2u);
}

TEST(GuidelinesPanel, ThumbnailsFetchedForAPanelThatWentAtOnceAreKeptAndNeverFetchedAgain)
{
    GuidelinesVisit visit;
    ASSERT_NE(visit.training, nullptr);
    auto& world = visit.world;
    // As for a module not visited yet: neither the mark nor the picture.
    auto set = world.Core()->GetGuidelines().at(10);
    // A reference into the set the app itself uses, so the path checked at the end is the one the
    // new download writes to.
    auto& thumbnail = *set->EpisodeGuidelines.front()->ThumbnailData;
    // Removing succeeds only if the file was there, which also shows that the first fetch had
    // stored it.
    ASSERT_TRUE(std::filesystem::remove(thumbnail.filePath)) << thumbnail.filePath;
    set->HasDownloadedThumbnail = false;
    world.server.ClearRequests();

    // Shown and hidden in the same frame, as Main's panels are when the scene is made.
    world.Navigation()->OpenPanel("Guidelines");
    // No frame runs between the two calls, so the panel is already left when the picture arrives.
    // The fetch must still finish and mark the set.
    world.Navigation()->OpenPanel("Training");
    EXPECT_TRUE(visit.Filed("GET", kOpeningThumbnail, 1));
    ASSERT_TRUE(world.RunUntil([&] { return set->HasDownloadedThumbnail; }, 10))
        << "the set is marked itself";
    // Files are written behind the app's back, so the mark may be set before the picture is on
    // disk. Flushing first makes the file check reliable.
    ASSERT_TRUE(platform::WriteBehind::Current()->Flush());
    EXPECT_TRUE(std::filesystem::is_regular_file(thumbnail.filePath)) << thumbnail.filePath;

    // A set whose mark was lost: the pictures the folder holds are not fetched again.
    set->HasDownloadedThumbnail = false;
    auto* panel = visit.Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(visit.Filed("GET", kStatuses, 1));
    // The requests were not cleared since the first fetch, so 1 means that opening the panel added
    // none.
    EXPECT_EQ(world.server.Requests("GET", kOpeningThumbnail).size(), 1u);
    EXPECT_TRUE(set->HasDownloadedThumbnail);
    EXPECT_NE(visit.Row(panel, "pdf1")->_guideLineImage->sprite(), nullptr) << "shown from the folder";
}

TEST(GuidelinesPanel, APdfTheViewerRefusesIsNotViewedNotKeptAndDownloadsAgainAtTheNextTap)
{
    GuidelinesVisit visit;
    ASSERT_NE(visit.training, nullptr);
    auto& world = visit.world;
    auto* panel = visit.Open();
    auto* row = visit.Row(panel, "pdf1");
    ASSERT_NE(row, nullptr);
    // It starts as a PDF does, but no page can be read from it.
    world.backend->content().ServeMedia(kOpeningPdf, "%PDF-1.4\nnot a document", "application/pdf");
    world.server.ClearRequests();

    // The second tap shows that the first left nothing that counts as loaded. Requests add up over
    // both passes, so the expected count equals the tap number.
    for (size_t tap = 1; tap <= 2; ++tap) {
        // Otherwise the error logged at the first tap would end the second tap's wait at once.
        world.driver->log().Clear();
        row->OnGuidelineButtonClicked();
        ASSERT_TRUE(visit.Filed("GET", kOpeningPdf, tap));
        ASSERT_TRUE(world.RunUntil(
            [&] { return world.driver->log().Contains(engine::LogType::Error, "cannot be opened"); }, 10));
        // Leaves time for a view mark or view state that came late to show up before their absence
        // is checked.
        world.Settle(30);
        const auto& guideline = *row->GetGuidelinesData();
        EXPECT_FALSE(guideline.IsView) << tap;
        EXPECT_FALSE(row->IsViewMarkShown()) << tap;
        // An asset counts as loaded through its content type and file path, so both must be empty
        // again for the next tap to download.
        EXPECT_TRUE(guideline.PDFContentData->contentType.empty()) << "forgotten, tap " << tap;
        EXPECT_TRUE(guideline.PDFContentData->filePath.empty()) << tap;
        EXPECT_TRUE(panel->PDFViewer()->ShowsCannotBeOpened()) << "the trainee is told, tap " << tap;
        EXPECT_FALSE(visit.IndicatorUp()) << tap;
        // The viewer stays up with its message until it is hidden, so it is closed before the next
        // tap.
        panel->PDFViewer()->HidePdf();
        world.Settle(30);
        EXPECT_FALSE(panel->PDFViewer()->gameObject()->activeSelf()) << tap;
    }
    // Nothing of it stays in the guideline folder, and no view state went out.
    for (const auto& entry : std::filesystem::directory_iterator(world.Core()->GuidelineFolder()))
        EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
    // The view state normally follows a download; here both downloads were refused, so the backend
    // must have received none.
    EXPECT_TRUE(world.backend->subscriptions().ViewStates().empty());
}

TEST(GuidelinesPanel, ARowMarksItselfWithinAFrameOfItsDownloadAndALoadedPdfOpensWithoutARequest)
{
    GuidelinesVisit visit;
    ASSERT_NE(visit.training, nullptr);
    auto& world = visit.world;
    auto* panel = visit.Open();
    auto* row = visit.Row(panel, "pdf1");
    ASSERT_NE(row, nullptr);
    world.server.ClearRequests();

    row->OnGuidelineButtonClicked();
    auto* viewer = panel->PDFViewer();
    // The record turns to viewed when the download is done. The row's mark may lag behind it by
    // the single step that follows.
    ASSERT_TRUE(world.RunUntil([&] { return row->GetGuidelinesData()->IsView; }, 10));
    world.driver->Step();
    EXPECT_TRUE(row->IsViewMarkShown()) << "within a frame of the download";
    ASSERT_TRUE(world.RunUntil([&] { return viewer->View()->pageCount() == 3; }, 10));
    EXPECT_TRUE(visit.Filed("GET", kOpeningPdf, 1));
    // The view state follows the download.
    EXPECT_TRUE(world.RunUntil([&] { return world.backend->subscriptions().ViewStates().size() == 1; }, 5));

    viewer->HidePdf();
    world.Settle(30);
    // The viewer must really be closed here, so that the second tap opens it anew.
    ASSERT_FALSE(viewer->gameObject()->activeSelf());
    row->OnGuidelineButtonClicked();
    ASSERT_TRUE(world.RunUntil([&] { return viewer->View()->pageCount() == 3; }, 10));
    // Gives a second download or view state time to appear before the counts are compared.
    world.Settle(10);
    EXPECT_EQ(world.server.Requests("GET", kOpeningPdf).size(), 1u) << "no second download";
    EXPECT_EQ(world.backend->subscriptions().ViewStates().size(), 1u) << "no new view state";
    world.Settle(40);
    EXPECT_FALSE(visit.IndicatorUp());
}

TEST(GuidelinesPanel, AFileThatIsNotAPdfSaysItCannotBeOpenedAndEndsTheIndicator)
{
    GuidelinesVisit visit;
    ASSERT_NE(visit.training, nullptr);
    auto& world = visit.world;
    auto* panel = visit.Open();
    auto* row = visit.Row(panel, "pdf1");
    ASSERT_NE(row, nullptr);
    // Loaded already, but what was written is no PDF.
    auto& pdf = *row->GetGuidelinesData()->PDFContentData;
    // Content type and path together make the guideline look loaded, so the tap goes to the file
    // instead of the network.
    pdf.contentType = "application/pdf";
    pdf.filePath = world.DataFolder() + "/not-a.pdf";
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the tap.
    std::ofstream(pdf.filePath) << "<html>an error page</html>";
    world.server.ClearRequests();
    row->OnGuidelineButtonClicked();
    // No frame runs between the tap and these checks: the file is refused within the click itself.
    EXPECT_TRUE(world.driver->log().Contains(engine::LogType::Warning,
                                             "The guideline is not a PDF and does not open: Opening guide"));
    EXPECT_TRUE(world.driver->log().Contains(engine::LogType::Error,
                                             "The PDF Opening guide cannot be opened: not a PDF"));
    world.Settle(30);
    EXPECT_TRUE(panel->PDFViewer()->ShowsCannotBeOpened());
    EXPECT_EQ(panel->PDFViewer()->View()->pageCount(), 0) << "nothing of it is read";
    EXPECT_FALSE(visit.IndicatorUp());
    panel->PDFViewer()->HidePdf();
    world.Settle(30);
    EXPECT_FALSE(panel->PDFViewer()->gameObject()->activeSelf());
    // Not kept as loaded: the next tap downloads it again.
    EXPECT_TRUE(row->GetGuidelinesData()->PDFContentData->contentType.empty());
    // The first tap asked the server for nothing, so the request after the next tap can only come
    // from that tap.
    EXPECT_TRUE(world.server.Requests("GET", kOpeningPdf).empty());
    row->OnGuidelineButtonClicked();
    EXPECT_TRUE(visit.Filed("GET", kOpeningPdf, 1));
}

TEST(BriefsPanel, TheListIsBuiltOncePerModuleAndAnotherModuleRebuildsIt)
{
    GuidelinesVisit visit;
    ASSERT_NE(visit.training, nullptr);
    auto& world = visit.world;
    // Only the title is filled in, which is all these checks read.
    auto brief = [](const std::string& title) {
        auto asset = std::make_shared<ContentfulAsset>();
        asset->title = title;
        return asset;
    };
    auto seasonOne = world.Core()->FindModuleById(TrainingWorld::kSeasonOne);
    auto seasonTwo = world.Core()->FindModuleById(TrainingWorld::kSeasonTwo);
    ASSERT_TRUE(seasonOne && seasonTwo);
    // The modules get different numbers of briefs, so a list left over from the other module shows
    // in the row count as well as in the titles.
    seasonOne->Briefs = {brief("Module brief")};
    seasonTwo->Briefs = {brief("Second brief"), brief("Third brief")};
    // Looked up anew at each call, because a rebuild destroys the rows and leaves older pointers
    // invalid.
    auto rows = [] {
        // Rows destroyed by a rebuild are gone at the end of their frame.
        return engine::FindObjectsOfType<GuidelineItemPresenter>(true);
    };
    // Leaves the panel before changing the module, so that each call is a fresh visit that finds
    // the module already set.
    auto visitBriefs = [&](const std::shared_ptr<TrainingModuleData>& module) {
        visit.Leave();
        world.Core()->SetCurrentTrainingModule(module);
        world.Navigation()->OpenPanel("Briefs");
        world.Settle(5);
    };

    visitBriefs(seasonTwo);
    ASSERT_EQ(rows().size(), 2u);
    // Kept to compare identity: the same address after the next visit shows that the row was not
    // rebuilt. It must not be used once another module has been shown.
    auto* first = rows()[0];
    EXPECT_EQ(first->Brief()->title, "Second brief");
    visitBriefs(seasonTwo);
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows()[0], first) << "the same module keeps its rows";
    visitBriefs(seasonOne);
    // Going from two rows to one shows that the old module's rows were removed, not just added to.
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0]->Brief()->title, "Module brief");
}
