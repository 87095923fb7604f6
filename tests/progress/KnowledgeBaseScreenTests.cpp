/*
 * Drives the knowledge base panels through the running app as a trainee would, then checks the
 * rows shown, the models behind them and the requests that reached the test server. KnowledgeWorld
 * adds lookups and waits to MissionsWorld; each test builds its own world, runs it to Main and
 * only then opens the panel. Changes to the backend's answer go in before that run. Request checks
 * compare counts for one path around a step, which tells a fetch from a reuse of files on the
 * device. The coach note test talks to its web page by injecting navigations and reading the
 * scripts evaluated there.
 */
#include "engine/Debug.h"
#include "engine/SceneManager.h"
#include "engine/ui/InputField.h"
#include "model/CoreGameModel.h"
#include "model/knowledge/AskVoxlaModel.h"
#include "model/missions/MissionDataModel.h"
#include "platform/Device.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/webview/Uri.h"
#include "progress/knowledge/AskVoxlaDetailPresenter.h"
#include "progress/knowledge/AskVoxlaGroupPresenter.h"
#include "progress/knowledge/AskVoxlaHintPopupPresenter.h"
#include "progress/knowledge/AskVoxlaPresenter.h"
#include "progress/knowledge/AskVoxlaSearchResultItemPresenter.h"
#include "progress/knowledge/AskVoxlaSubGroupPresenter.h"
#include "progress/knowledge/SearchResultVerticalListPresenter.h"
#include "progress/knowledge/VirtualCoachNotesWarningPopupPresenter.h"
#include "services/localization/LocalizationResources.h"
#include "tests/training/MissionsWorld.h"
#include "webviews/CustomPDFViewer.h"
#include "webviews/notes/VirtualCoachNotesWebview.h"

#include <gtest/gtest.h>

namespace {

using missions_test::json;
using missions_test::MissionsWorld;

// The pilot trainee on the knowledge base: four guidelines, one coaching item, one coach note.
struct KnowledgeWorld : MissionsWorld {
    // The true argument includes inactive objects in the search, so the presenter is found even
    // while another panel is open. The result is null when the scene holds none, which
    // OpenKnowledgeBase checks for while it waits.
    AskVoxlaPresenter* Screen() const { return engine::FindObjectOfType<AskVoxlaPresenter>(true); }
    AskVoxlaDetailPresenter* Detail() const
    {
        return engine::FindObjectOfType<AskVoxlaDetailPresenter>(true);
    }

    // The app's language table, as the app loads it at start.
    static void LoadTexts()
    {
        // The table belongs to the current device, so the texts loaded here are the ones the app's
        // screens look up. A failed load is recorded by EXPECT_TRUE, but the test goes on.
        auto& table = platform::Device::Current()->localization();
        EXPECT_TRUE(LocalizationResources::LoadFolder(table, std::string{VOXLA_FIXTURES_DIR} +
                                                                 "/../../resources/localization"));
        table.SetCurrentLanguageCode("en-US");
    }

    // Looks the row up by its place in the result list at the time of the call. Null means either
    // that the index is past the last child or that the child there carries no result presenter,
    // so callers assert on it before they tap.
    AskVoxlaSearchResultItemPresenter* Result(size_t index) const
    {
        auto* list = Screen()->_searchResult->transform();
        return static_cast<int>(index) < list->childCount()
                   ? list->GetChild(static_cast<int>(index))
                         ->gameObject()
                         ->GetComponent<AskVoxlaSearchResultItemPresenter>()
                   : nullptr;
    }

    // Opening the panel is not enough: the sections fill after it. The wait ends once the
    // guidelines section has its model and at least one row, and only then is the screen waited on
    // until it takes taps. If the rows do not come within the limit, the && skips the second wait
    // and the result is false.
    bool OpenKnowledgeBase()
    {
        Navigation()->OpenPanel("AskVoxla");
        return RunUntil(
                   [this] {
                       auto* screen = Screen();
                       auto* guidelines = screen ? screen->Section(AskVoxlaPresenter::kGuidelines) : nullptr;
                       return guidelines && guidelines->Model && !guidelines->Rows().empty();
                   },
                   20) &&
               WaitUntilTappable();
    }

    // Taps the row once it has come to rest: rows move while the guidelines' thumbnails arrive,
    // and a tap at where a row was would open the row that moved there.
    bool TapWhenStill(const std::string& label)
    {
        // The start value lies outside the screen, so the first sample normally counts as a move.
        // Five equal comparisons in a row are needed, which takes six samples at one spot: y
        // values 300, 320, 320, 320, 320, 320, 320 give counts 0, 0, 1, 2, 3, 4, 5. One move sets
        // the count back to 0.
        engine::Vector2 last{-1, -1};
        int still = 0;
        RunUntil(
            [&] {
                auto* row = ui->FindByLabel(label);
                if (!row)
                    return false;
                const auto now = ui->CenterOf(row);
                still = now.x == last.x && now.y == last.y ? still + 1 : 0;
                last = now;
                return still >= 5;
            },
            10);
        // The row is looked up afresh, since the one seen during the wait may have been replaced.
        // The outcome of the wait is not checked: after the limit the tap is still tried, and the
        // tap's own result is what the caller gets.
        return ui->Tap(ui->FindByLabel(label));
    }

    // Setting the text stands for typing it. The settling afterwards gives the result list time to
    // rebuild, so Results and Result must be read after this returns and not from an earlier
    // lookup.
    void Search(const std::string& text)
    {
        Screen()->_searchField->SetText(text);
        Settle(3);
    }

    // Reads the titles in the order of the list's children, so comparisons check the order of the
    // groups as well as the matches. Children without a result presenter are left out. The suffix
    // marks a row that does nothing when tapped, which sets the "Result Not Found" row apart from
    // a real hit.
    std::vector<std::string> Results() const
    {
        std::vector<std::string> out;
        auto* list = Screen()->_searchResult.Get();
        for (int i = 0; i < list->transform()->childCount(); ++i)
            if (auto* row = list->transform()
                                ->GetChild(i)
                                ->gameObject()
                                ->GetComponent<AskVoxlaSearchResultItemPresenter>())
                out.push_back(row->_title->text() + (row->HasAction() ? "" : " (no action)"));
        return out;
    }

    // Counts rows by their own active flag, not by whether a parent is shown. A section's preview
    // hides its surplus rows but keeps them in Rows(), so this count and Rows().size() can differ,
    // as 3 and 4 do for the guidelines.
    static int VisibleRows(const AskVoxlaGroupPresenter& section)
    {
        int visible = 0;
        for (const auto& row : section.Rows())
            visible += row.Get() && row->gameObject()->activeSelf() ? 1 : 0;
        return visible;
    }
};

TEST(KnowledgeBase, SectionsPreviewThreeRowsAndTheSearchListsEveryGroupOrClosesToTheGroups)
{
    KnowledgeWorld world;
    ASSERT_TRUE(world.RunToMain());
    ASSERT_TRUE(world.OpenKnowledgeBase());
    auto* screen = world.Screen();
    auto* guidelines = screen->Section(AskVoxlaPresenter::kGuidelines);
    auto* coaching = screen->Section(AskVoxlaPresenter::kVirtualCoaching);
    auto* notes = screen->Section(AskVoxlaPresenter::kVirtualCoachNotes);
    ASSERT_TRUE(guidelines && coaching && notes);
    // Four guidelines against a preview of three: the fourth row exists but is hidden, and that
    // surplus is what brings up the "view all" button and the spacing line. Coaching has a single
    // row, so its button stays hidden.
    EXPECT_EQ(guidelines->Rows().size(), 4u);
    EXPECT_EQ(KnowledgeWorld::VisibleRows(*guidelines), 3);
    EXPECT_TRUE(guidelines->_viewAllButton->gameObject()->activeSelf());
    EXPECT_TRUE(guidelines->_spacingLine->activeSelf());
    EXPECT_EQ(KnowledgeWorld::VisibleRows(*coaching), 1);
    EXPECT_FALSE(coaching->_viewAllButton->gameObject()->activeSelf());
    // The notes are never a section here, but they are searched.
    EXPECT_FALSE(notes->gameObject()->activeSelf());
    // The hidden section must still build its rows, because the search for "coach" below expects a
    // hit from the notes.
    EXPECT_EQ(notes->Rows().size(), 1u);
    // Without a cache the first answer's current group (none) is the trainee's.
    EXPECT_EQ(screen->Model->CurrentGroup, nullptr);

    // A search with hits fades the group list out and offers the close button. "coach" then
    // matches in two groups, and the coaching row is expected before the note, whose title is rich
    // text with its date on a second line.
    world.Search("pricing");
    EXPECT_EQ(world.Results(), (std::vector<std::string>{"Pricing guide"}));
    EXPECT_EQ(screen->_groupListFade->alpha(), 0);
    EXPECT_TRUE(screen->_closeSearchButton->gameObject()->activeSelf());
    world.Search("coach");
    EXPECT_EQ(world.Results(), (std::vector<std::string>{
                                   "Objection coach", "<b>Coach practice</b>\n<size=40>03/04/2021</size>"}));
    // A query without a hit gives one placeholder row. That differs from the next query, a single
    // letter between blanks, which does not count as a search: no rows at all, and the group list
    // is back at full alpha.
    world.Search("zzzz");
    EXPECT_EQ(world.Results(), (std::vector<std::string>{"Result Not Found (no action)"}));
    world.Search(" p ");
    EXPECT_TRUE(world.Results().empty());
    EXPECT_EQ(screen->_groupListFade->alpha(), 1);
    world.Search("");
    EXPECT_FALSE(screen->_closeSearchButton->gameObject()->activeSelf());

    // A result opens as its row does: the guideline is fetched once, then opened from the device.
    world.Search("pricing");
    // Looked up once, while the viewer is still closed, and reused for both rounds below.
    auto* viewer = engine::FindObjectOfType<CustomPDFViewer>(true);
    const std::string pdf = "/sp/pkbpdf/h60/pricing.pdf";
    // Both rounds expect a total of one request, not one per round: the first opening fetches the
    // file and the second must leave the count alone.
    for (int open = 0; open < 2; ++open) {
        ASSERT_TRUE(world.Result(0));
        ASSERT_TRUE(world.ui->Tap(world.Result(0)->gameObject()));
        ASSERT_TRUE(world.RunUntil([&] { return viewer->gameObject()->activeSelf() && viewer->View(); }, 10));
        // Gives a second request time to reach the server before the count is read; checked at
        // once, a late one would go unnoticed.
        world.Settle(20);
        EXPECT_EQ(world.server.Requests("GET", pdf).size(), 1u) << "open " << open;
        viewer->HidePdf();
        // The viewer must be seen to close before the next round. Otherwise that round's wait for
        // an active viewer would be met by the page of this one.
        ASSERT_TRUE(world.RunUntil([&] { return !viewer->gameObject()->activeSelf(); }, 5));
        world.Settle(5);
    }
}

TEST(KnowledgeBase, ViewAllAndTheNotesButtonOpenTheDetailWhoseGroupTheCacheKeeps)
{
    KnowledgeWorld world;
    ASSERT_TRUE(world.RunToMain());
    // Loaded before the panel opens, because the titles and the placeholder checked below are the
    // English texts of this table.
    KnowledgeWorld::LoadTexts();
    ASSERT_TRUE(world.OpenKnowledgeBase());
    world.ui->Tap(world.Screen()->Section(AskVoxlaPresenter::kGuidelines)->_viewAllButton->gameObject());
    ASSERT_TRUE(world.RunUntil([&] { return world.OpenPanelName() == "AskVoxlaDetail"; }, 5));
    world.Settle(5);
    auto* detail = world.Detail();
    EXPECT_EQ(detail->_title->text(), "Ask Voxla");
    EXPECT_TRUE(detail->_searchButton->gameObject()->activeSelf());
    EXPECT_EQ(detail->_searchPlaceholder->text(), "Search the guidelines");
    ASSERT_EQ(detail->SubGroups().size(), 1u);
    EXPECT_EQ(detail->SubGroups()[0]->_title->text(), "Guideline");
    // The detail lists the four guidelines, where the preview on the screen before showed three.
    EXPECT_EQ(detail->SubGroups()[0]->Rows().size(), 4u);
    detail->_searchField->SetText("closing");
    world.Settle(2);
    // The filter hides rows instead of removing them, so the hits are counted by active flag; the
    // size of Rows() would not show the filtering.
    int shown = 0;
    for (const auto& row : detail->SubGroups()[0]->Rows())
        shown += row->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    world.ui->Tap(detail->_backButton->gameObject());
    ASSERT_TRUE(world.RunUntil([&] { return world.OpenPanelName() == "AskVoxla"; }, 5));

    // The cache now holds the current group, and a new entry's refresh keeps it.
    world.Navigation()->OpenPanel("Training");
    world.Settle(5);
    ASSERT_TRUE(world.OpenKnowledgeBase());
    // Without a cache this is null, as the first test checks. Here the visit to the detail has set
    // it, and leaving for Training and coming back must not clear it.
    ASSERT_TRUE(world.Screen()->Model->CurrentGroup);
    EXPECT_EQ(world.Screen()->Model->CurrentGroup->GroupName, AskVoxlaPresenter::kGuidelines);

    // The same detail presenter now serves another group, so the pointer taken above stays in use.
    // Its title must change and its search button must go, which shows that nothing of the
    // guidelines' visit is left over.
    world.ui->Tap(world.Screen()->_notesButton->gameObject());
    ASSERT_TRUE(world.RunUntil([&] { return world.OpenPanelName() == "AskVoxlaDetail"; }, 5));
    world.Settle(5);
    EXPECT_EQ(detail->_title->text(), "My Coach Notes");
    EXPECT_FALSE(detail->_searchButton->gameObject()->activeSelf());

    // The hint of a group shows that group's texts; the confirm button hides it.
    world.ui->Tap(detail->_backButton->gameObject());
    ASSERT_TRUE(world.RunUntil([&] { return world.OpenPanelName() == "AskVoxla"; }, 5));
    world.Settle(5);
    auto* hint = engine::FindObjectOfType<AskVoxlaHintPopupPresenter>(true);
    // The popup is checked only after settling, both when it opens and when it closes, so that a
    // transition still under way is not taken for the final state.
    world.ui->Tap(world.Screen()->Section(AskVoxlaPresenter::kVirtualCoaching)->_hintButton->gameObject());
    world.Settle(15);
    EXPECT_TRUE(hint->IsShown());
    EXPECT_EQ(hint->_title->text(), "Virtual coaching");
    world.ui->Tap(hint->_cancelButton->gameObject());
    world.Settle(15);
    EXPECT_FALSE(hint->IsShown());
}

TEST(KnowledgeBase, WithoutNotesTheNotesButtonWarnsAndAnUnfinishedIntroductionHidesCoaching)
{
    KnowledgeWorld world;
    // Takes the backend's own answer and empties just the notes, so the guidelines and the
    // coaching item stay as in the other tests. It has to be stored before the run to Main, as the
    // app asks for the answer after that point at the earliest.
    json answer = world.backend->learning().KnowledgeBase(world.trainee);
    answer["VirtualCoachNotes"] = json::array();
    world.backend->learning().SetKnowledgeBase(world.trainee, answer);
    ASSERT_TRUE(world.RunToMain());
    // The core model is reached through the running app, so this comes after the run to Main, and
    // before the panel opens, because the sections are built from this state.
    PersistentService::Instance()->GetCoreGameModel()->Task0()->Completed = false;
    ASSERT_TRUE(world.OpenKnowledgeBase());
    auto* screen = world.Screen();
    EXPECT_FALSE(screen->Section(AskVoxlaPresenter::kVirtualCoaching)->gameObject()->activeSelf());
    EXPECT_EQ(screen->Model->VirtualCoaches, nullptr);
    // In the first test this query found one coaching row and one note. With coaching withheld and
    // the notes emptied, neither source may add a row, so only the placeholder is left.
    world.Search("coach");
    EXPECT_EQ(world.Results(), (std::vector<std::string>{"Result Not Found (no action)"}));
    world.Search("");

    auto* warning = engine::FindObjectOfType<VirtualCoachNotesWarningPopupPresenter>(true);
    world.ui->Tap(screen->_notesButton->gameObject());
    world.Settle(15);
    EXPECT_TRUE(warning->IsShown());
    // The warning takes the place of the detail: the tap must not have changed the panel.
    EXPECT_EQ(world.OpenPanelName(), "AskVoxla");
}

TEST(KnowledgeBase, ACoachingRowFetchesOnlyTheMissingFilesThenStartsTheConversation)
{
    KnowledgeWorld world;
    ASSERT_TRUE(world.RunToMain());
    ASSERT_TRUE(world.OpenKnowledgeBase());
    const std::string conversation = "/sp/psim3dconv/h1/visit.xml";
    // Files may already have been requested while the app started, so the later counts are taken
    // relative to this one.
    const size_t before = world.server.Requests("GET", conversation).size();
    ASSERT_TRUE(world.TapWhenStill("Objection coach"));
    ASSERT_TRUE(world.RunUntilScene("RoleplayV4", 20));
    auto task = PersistentService::Instance()->GetMissionDataModel()->OpenedTask();
    ASSERT_TRUE(task);
    EXPECT_EQ(task->TaskName, "Objection coach");
    EXPECT_TRUE(platform::File::Exists(task->XmlChatmapper()->filePath)) << task->XmlChatmapper()->filePath;
    EXPECT_TRUE(platform::Directory::Exists(task->AudioArchive()->filePath))
        << task->AudioArchive()->filePath;
    // One request at most: 1 when the conversation was not on the device yet, 0 when it was. The
    // value is kept for the comparison after the second start.
    const size_t fetched = world.server.Requests("GET", conversation).size() - before;
    EXPECT_LE(fetched, 1u);

    // Back in Main the files are on the device: the second start asks for nothing.
    engine::SceneManager::LoadScene("Main");
    ASSERT_TRUE(world.RunUntilScene("Main", 20));
    world.Settle(20);
    ASSERT_TRUE(world.OpenKnowledgeBase());
    ASSERT_TRUE(world.TapWhenStill("Objection coach"));
    ASSERT_TRUE(world.RunUntilScene("RoleplayV4", 20));
    // The total since the baseline must equal the first start's share, so with fetched at 1 the
    // second start may add none.
    EXPECT_EQ(world.server.Requests("GET", conversation).size() - before, fetched);
}

} // namespace

namespace {

TEST(CoachNotePage, EditsGoToMemoryAndTheBackendTogetherAndAReopenedNoteShowsTheEdit)
{
    KnowledgeWorld world;
    ASSERT_TRUE(world.RunToMain());
    ASSERT_TRUE(world.OpenKnowledgeBase());
    // Opens the first note from the knowledge base and waits until its page has loaded and run a
    // script. It gives null where a step fails, because gtest's ASSERT macros cannot be used in a
    // function that returns a value; callers assert on the pointer instead. It expects the
    // knowledge base to be the open panel.
    auto openNote = [&]() -> VirtualCoachNotesWebview* {
        world.ui->Tap(world.Screen()->_notesButton->gameObject());
        if (!world.RunUntil([&] { return world.OpenPanelName() == "AskVoxlaDetail"; }, 5))
            return nullptr;
        world.Settle(5);
        auto* detail = world.Detail();
        if (detail->SubGroups().empty() || detail->SubGroups()[0]->Rows().empty())
            return nullptr;
        world.ui->Tap(detail->SubGroups()[0]->Rows()[0]->gameObject());
        VirtualCoachNotesWebview* page = nullptr;
        world.RunUntil(
            [&] {
                // Without the true argument only an active page is found, so each poll looks again
                // until the page is there. The scripts are waited for because the checks read the
                // note's text from the first one.
                page = engine::FindObjectOfType<VirtualCoachNotesWebview>();
                return page && page->WebView() && !page->WebView()->IsLoading() &&
                       !page->WebView()->EvaluatedScripts().empty();
            },
            10);
        world.Settle(5);
        return page;
    };
    auto* page = openNote();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->MissionId(), 1);
    EXPECT_NE(page->WebView()->EvaluatedScripts().front().find("Practise the pause"), std::string::npos);

    // The two halves of an edit go to different addresses: the mission data to the first, the user
    // profile to the second.
    const std::string notePut = "/v3/VirtualCoach/" + world.trainee;
    const std::string profilePut = "/v4/UserProfile/" + world.trainee + "/UserProfile";
    struct Edit {
        const char* data; // null: the message has no data
        // A null body means that no request of that kind may be sent for this edit.
        const char* noteBody;
        const char* profileBody;
    };
    // The first edit carries objects, the second carries its mission data as a string that itself
    // holds JSON; both must arrive as compact JSON. The remaining edits carry no usable mission
    // data or profile and must send nothing.
    const Edit edits[] = {
        {R"({"missionData": {"notes": "a"}, "userProfile": {"Name": "T"}})", R"({"notes":"a"})",
         R"({"Name":"T"})"},
        {R"({"missionData": "{\"notes\":\"b\"}"})", R"({"notes":"b"})", nullptr},
        {"", nullptr, nullptr},
        {nullptr, nullptr, nullptr},
        {"[1, 2]", nullptr, nullptr},
        {R"({"other": 1})", nullptr, nullptr},
    };
    for (const auto& edit : edits) {
        const size_t notes = world.server.Requests("PUT", notePut).size();
        const size_t profiles = world.server.Requests("PUT", profilePut).size();
        // A null data leaves out the whole query part. Otherwise the JSON is percent-encoded, as
        // its quotes, braces and blanks could not stand in an address as they are.
        page->WebView()->InjectNavigation(
            "voxla://note-edit" + (edit.data ? "?data=" + platform::Uri::EncodeComponent(edit.data) : ""));
        // For an edit that sends nothing the condition below is true at once, so this pause is
        // what gives a wrong request time to show up. The wait's result is left unchecked because
        // the assertions after it report the counts together with the edit.
        world.Settle(5);
        world.RunUntil(
            [&] {
                return world.server.Requests("PUT", notePut).size() == notes + (edit.noteBody ? 1 : 0) &&
                       world.server.Requests("PUT", profilePut).size() ==
                           profiles + (edit.profileBody ? 1 : 0);
            },
            5);
        auto sent = world.server.Requests("PUT", notePut);
        ASSERT_EQ(sent.size(), notes + (edit.noteBody ? 1 : 0)) << (edit.data ? edit.data : "(none)");
        if (edit.noteBody) {
            EXPECT_EQ(sent.back().body, edit.noteBody);
            EXPECT_EQ(sent.back().Param("dataId"), "1");
        }
        auto profileSent = world.server.Requests("PUT", profilePut);
        ASSERT_EQ(profileSent.size(), profiles + (edit.profileBody ? 1 : 0))
            << (edit.data ? edit.data : "(none)");
        if (edit.profileBody) {
            EXPECT_EQ(profileSent.back().body, edit.profileBody);
        }
    }
    // The key is the mission's id, 1, the same value that was sent as dataId. The text is that of
    // the last accepted edit, so the four after it have not overwritten it.
    EXPECT_EQ(world.Screen()->Model->UserMissionData[1], R"({"notes":"b"})");

    // Done fetches the notes again, then closes; the reopened note shows the edit.
    const size_t notesAsked = world.server.Requests("GET", "/v3/User/" + world.trainee + "/Notes").size();
    page->WebView()->InjectNavigation("voxla://note-done");
    ASSERT_TRUE(world.RunUntil([&] { return !engine::FindObjectOfType<VirtualCoachNotesWebview>(); }, 10));
    EXPECT_GT(world.server.Requests("GET", "/v3/User/" + world.trainee + "/Notes").size(), notesAsked);
    world.ui->Tap(world.Detail()->_backButton->gameObject());
    ASSERT_TRUE(world.RunUntil([&] { return world.OpenPanelName() == "AskVoxla"; }, 5));
    world.Settle(5);
    // The closed page is gone, so the pointer must be renewed before it is used again. The text
    // looked for has a blank after the colon, unlike the compact body that was sent.
    page = openNote();
    ASSERT_TRUE(page);
    EXPECT_NE(page->WebView()->EvaluatedScripts().front().find("\"notes\": \"b\""), std::string::npos)
        << page->WebView()->EvaluatedScripts().front();

    // A long note is saved whole; one over the cap is refused aloud: an error in the log (kept in a
    // release build too) and the page told, so it can say the note was not saved.
    const auto editOf = [](size_t characters) {
        return R"({"missionData": {"notes": ")" + std::string(characters, 'n') + R"("}})";
    };
    {
        engine::LogCapture logs;
        const size_t notes = world.server.Requests("PUT", notePut).size();
        page->WebView()->InjectNavigation("voxla://note-edit?data=" +
                                          platform::Uri::EncodeComponent(editOf(200000)));
        ASSERT_TRUE(
            world.RunUntil([&] { return world.server.Requests("PUT", notePut).size() == notes + 1; }, 10));
        // The body is the inner object alone: {"notes":""} takes 12 characters, and the 200000
        // letters come on top.
        EXPECT_EQ(world.server.Requests("PUT", notePut).back().body.size(), 200000u + 12);

        // The wrapper around the letters takes 30 characters, so a note of kMaxDataBytes letters
        // makes a message 30 bytes over the limit. A refusal sends no request to wait for; the
        // script that tells the page is the sign that the message was dealt with.
        const size_t scripts = page->WebView()->EvaluatedScripts().size();
        page->WebView()->InjectNavigation("voxla://note-edit?data=" + platform::Uri::EncodeComponent(editOf(
                                                                          IMissionWebview::kMaxDataBytes)));
        ASSERT_TRUE(world.RunUntil([&] { return page->WebView()->EvaluatedScripts().size() > scripts; }, 10));
        world.Settle(5);
        EXPECT_EQ(world.server.Requests("PUT", notePut).size(), notes + 1)
            << "nothing of the refused edit is sent";
        // Compared as a whole, so the order of the keys counts too. The size reported is that of
        // the decoded message, not of its longer percent-encoded form.
        EXPECT_EQ(page->WebView()->EvaluatedScripts().back(),
                  R"(window.Kivra.MessageRefused({"bytes":)" +
                      std::to_string(editOf(IMissionWebview::kMaxDataBytes).size()) +
                      R"(,"limit":1048576,"path":"note-edit","reason":"too large"}))");
        EXPECT_TRUE(logs.Contains(engine::LogType::Error, "Page message refused: note-edit carries"));
        EXPECT_FALSE(logs.Contains(engine::LogType::Warning, "was not told"));
    }
}

} // namespace
