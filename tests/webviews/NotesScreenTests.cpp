/*
 * Drives the notes list and the web page behind it, and checks the row titles, the scripts sent to
 * the page and the requests that reach the server. NotesWorld finds the list presenter, reaches
 * the page's controller through it, and reads the web view's record of evaluated scripts to tell
 * how far the page has come. A test runs to the main scene, brings up the notes, then alternates
 * taps or page messages with waits on that record. The view belongs to one entry: it is gone once
 * the page closes, so its pointer has to be fetched again.
 */
#include "engine/Debug.h"
#include "platform/Device.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/webview/Uri.h"
#include "platform/webview/WebView.h"
#include "services/localization/LocalizationResources.h"
#include "tests/training/MissionsWorld.h"
#include "training/TrainingPresenterV2.h"
#include "webviews/notes/NoteItemPresenter.h"
#include "webviews/notes/NotesPresenter.h"
#include "webviews/notes/NotesWebview.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using missions_test::MissionsWorld;

struct NotesWorld : MissionsWorld {
    NotesPresenter* List() const { return engine::FindObjectOfType<NotesPresenter>(true); }
    // Null until the list exists, so a polling condition can call it from the first frame.
    NotesWebview* ListPage() const { return List() ? List()->NoteController() : nullptr; }

    static void LoadTexts()
    {
        auto& table = platform::Device::Current()->localization();
        EXPECT_TRUE(LocalizationResources::LoadFolder(table, std::string{VOXLA_FIXTURES_DIR} +
                                                                 "/../../resources/localization"));
        table.SetCurrentLanguageCode("en-US");
    }

    bool OpenNotes()
    {
        Navigation()->OpenPanel("Notes");
        // The checks run from the list down to its view, since scripts can only be counted once a
        // view exists. The language script is the one waited for because it follows the notes
        // call: once it is there, the page has had both.
        return RunUntil(
                   [this] {
                       auto* page = ListPage();
                       return List() && List()->Model && page && page->NotesView() &&
                              Scripts(*page->NotesView(), "window.I18n.setLang") > 0;
                   },
                   20) &&
               WaitUntilTappable();
    }

    static std::vector<std::string> Titles(const NotesPresenter& list, size_t section)
    {
        std::vector<std::string> titles;
        for (auto* row : list.Rows(section))
            titles.push_back(row->_noteName->text());
        return titles;
    }

    // Counts by prefix, so the bracket at the end of a pattern matters: "window.Kivra.Notes()"
    // leaves out a call that carries data, and "window.Kivra.Surveys(" leaves out
    // "window.Kivra.SurveysKivra(".
    static size_t Scripts(const platform::WebView& view, const std::string& start)
    {
        const auto& scripts = view.EvaluatedScripts();
        return static_cast<size_t>(std::count_if(scripts.begin(), scripts.end(),
                                                 [&](const std::string& s) { return s.starts_with(start); }));
    }

    static std::string LastScript(const platform::WebView& view)
    {
        // Empty when nothing has run yet, as back() must not be called on an empty list.
        return view.EvaluatedScripts().empty() ? std::string{} : view.EvaluatedScripts().back();
    }

    // The page navigates to the message scheme, as its script would.
    void Send(platform::WebView& view, const std::string& path, const std::string* data = nullptr)
    {
        view.InjectNavigation("voxla://" + path +
                              (data ? "?data=" + platform::Uri::EncodeComponent(*data) : ""));
        // Gives the message some frames to take effect, then waits for the loading overlay, which
        // would swallow the next tap.
        Settle(5);
        WaitUntilTappable();
    }

    // Tests compare this count before and after a step to tell a fresh request from a cached
    // answer.
    size_t Gets(const std::string& path) const { return server.Requests("GET", path).size(); }
};

TEST(NotesList, SectionsByMissionOpenTheirNotesInTheHiddenPage)
{
    NotesWorld world;
    ASSERT_TRUE(world.RunToMain());
    NotesWorld::LoadTexts();
    ASSERT_TRUE(world.OpenNotes());
    auto* list = world.List();
    EXPECT_EQ(list->_notesTitle->text(), "Season One");
    EXPECT_EQ(NotesWorld::Titles(*list, 0),
              (std::vector<std::string>{"Meeting - 03/04/2021", "Review - 03/05/2021"}));
    EXPECT_EQ(
        NotesWorld::Titles(*list, 1),
        (std::vector<std::string>{"Action plan - 12/01/2026", "Survey - 12/02/2026", "Survey - 12/03/2026"}));
    EXPECT_EQ(list->_missions[0].title->text(), "Mission 1");
    // The sections without notes are hidden through the parent of their content root, so that is
    // the object to look at.
    for (size_t empty : {2u, 3u, 4u})
        EXPECT_FALSE(list->_missions[empty].contentRoot->parent()->gameObject()->activeSelf()) << empty;
    EXPECT_EQ(list->_contentFadeGroup->alpha(), 1);

    // The package came flattened into the notes folder; the page stays hidden over the list.
    auto* page = world.ListPage();
    auto* view = page->NotesView();
    const std::string folder = page->NoteDirectoryPath() + "/notes";
    for (const char* file : {"index.html", "notes.css", "notes.js"})
        EXPECT_TRUE(platform::File::Exists(folder + "/" + file)) << file;
    EXPECT_FALSE(view->IsShown());
    // The list's page starts with a notes call that has no data; the page that is shown at once
    // gets the notes themselves in that call.
    EXPECT_EQ(NotesWorld::Scripts(*view, "window.Kivra.Notes()"), 1u);

    // A review row shows its note, wrapped, in the page, which fades in until the page closes it.
    world.ui->Tap(list->Rows(0)[1]->gameObject());
    ASSERT_TRUE(world.RunUntil([&] { return view->IsShown(); }, 5));
    const std::string review = NotesWorld::LastScript(*view);
    EXPECT_TRUE(review.starts_with("window.Kivra.ReviewsKivra({")) << review;
    EXPECT_NE(review.find("\"missionData\": {"), std::string::npos) << review;
    EXPECT_NE(review.find("Opened with a question"), std::string::npos) << review;
    EXPECT_TRUE(view->VisibilityChanges().back().fade);
    // Closing from inside the page only hides the view. The same view object serves the next rows,
    // so the pointer stays good here.
    world.Send(*view, "note-item-close");
    EXPECT_FALSE(view->IsShown());

    // Survey rows ask the version their tag names.
    const std::string v3 = "/v3/User/" + world.trainee + "/Surveys/21";
    const std::string v4 = "/v4/User/" + world.trainee + "/Surveys/22";
    // The v4 row goes first and must leave v3 at 0; after the v3 row both stand at 1, so neither
    // tap asked twice or asked the other version.
    world.ui->Tap(list->Rows(1)[2]->gameObject());
    ASSERT_TRUE(world.RunUntil([&] { return view->IsShown(); }, 5));
    EXPECT_EQ(world.Gets(v3), 0u);
    EXPECT_EQ(world.Gets(v4), 1u);
    EXPECT_TRUE(NotesWorld::LastScript(*view).starts_with("window.Kivra.SurveysKivra({"))
        << NotesWorld::LastScript(*view);
    world.Send(*view, "note-item-close");
    world.ui->Tap(list->Rows(1)[1]->gameObject());
    ASSERT_TRUE(world.RunUntil([&] { return view->IsShown(); }, 5));
    EXPECT_EQ(world.Gets(v3), 1u);
    EXPECT_EQ(world.Gets(v4), 1u);

    // Messages the page has no business sending change nothing.
    engine::LogCapture log;
    // The same path is sent twice to reach two different errors: without data it stops at the null
    // check, and with data it gets as far as the path check.
    world.Send(*view, "bogus");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "E2384348: Note data should not be null!"));
    const std::string data = R"({"userMissionDataId": 2})";
    world.Send(*view, "bogus", &data);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Invalid path value: bogus"));

    // The next entry opens the cached package without a request and lays out fresh rows.
    const std::string package = "/pages/notes/v1/notes.zip";
    EXPECT_EQ(world.Gets(package), 1u);
    world.Navigation()->OpenPanel("Training");
    world.Settle(5);
    // Leaving the panel drops the view, so the pointer taken above must not be used from here on.
    EXPECT_EQ(world.ListPage()->NotesView(), nullptr);
    ASSERT_TRUE(world.OpenNotes());
    EXPECT_EQ(world.Gets(package), 1u);
    // Two rows as at first, not four: the second entry doesn't add to the rows of the first.
    EXPECT_EQ(world.List()->Rows(0).size(), 2u);
}

TEST(NotesPage, ShownAtOnceItGetsTheNotesAndEachRefreshEndsWithTheIndicatorCall)
{
    NotesWorld world;
    ASSERT_TRUE(world.RunToMain());
    auto* carousel = engine::FindObjectOfType<TrainingPresenterV2>(true);
    // This page sits on the training presenter's own object, so the test needs neither the Notes
    // panel nor its list.
    auto* page = carousel->GetComponent<NotesWebview>();
    ASSERT_TRUE(page);
    page->Construct(true);
    ASSERT_TRUE(world.RunUntil(
        [&] {
            return page->NotesView() && NotesWorld::Scripts(*page->NotesView(), "window.I18n.setLang") > 0;
        },
        20));
    auto* view = page->NotesView();
    EXPECT_TRUE(view->IsShown());
    const std::string notes = view->EvaluatedScripts().front();
    EXPECT_TRUE(notes.starts_with("window.Kivra.Notes({")) << notes;
    EXPECT_NE(notes.find("Weekly plan"), std::string::npos);
    EXPECT_EQ(view->EvaluatedScripts()[1], "window.I18n.setLang('en-US')");
    // The message that hides the list's page leaves this one on screen.
    world.Send(*view, "note-item-close");
    EXPECT_TRUE(view->IsShown());

    // A task page shown over the notes page refreshes them; the page hears it is done.
    PersistentService::Instance()->OnWebviewShow.Raise();
    ASSERT_TRUE(
        world.RunUntil([&] { return NotesWorld::Scripts(*view, "window.Indicator.done();") == 1; }, 10));

    // A tag naming both survey versions asks both, and each answer reaches the page.
    page->OpenSurveyResultNote("21", "4", "K&W_ZXU_2_1");
    ASSERT_TRUE(world.RunUntil([&] { return NotesWorld::Scripts(*view, "window.Kivra.Surveys(") >= 1; }, 10));
    // The wait above ends at the first answer. These frames give a second one time to arrive, so
    // that the exact counts below mean something.
    world.Settle(10);
    EXPECT_EQ(world.Gets("/v3/User/" + world.trainee + "/Surveys/21"), 1u);
    EXPECT_EQ(world.Gets("/v4/User/" + world.trainee + "/Surveys/21"), 1u);
    // The v4 store has no answer for this pair: it fails alone, and the v3 one is shown.
    EXPECT_EQ(NotesWorld::Scripts(*view, "window.Kivra.Surveys("), 1u);

    // Closing goes without a refresh of its own.
    const size_t notesAsked = world.Gets("/v3/User/" + world.trainee + "/Notes");
    page->CloseWebview();
    // Leaves time for a stray refresh to reach the server before the request counts are compared.
    world.Settle(10);
    EXPECT_EQ(page->NotesView(), nullptr);
    EXPECT_EQ(world.Gets("/v3/User/" + world.trainee + "/Notes"), notesAsked);
}

} // namespace
