/*
 * Runs the notes page in a web view of its own and feeds it notes, surveys and the language
 * through script calls. Construct() starts a page, from the hosted address or an unpacked package,
 * and the page-load event then runs the shown or the hidden sequence; both lead to LanguageCall().
 * Requests come from the page as messages and from the notes list through the Open methods, while
 * meeting and coach notes go on to the WebviewController. Callbacks hold a Ref, and those tied to
 * one page also compare _page, which Construct() and CloseWebview() raise.
 */
#include "webviews/notes/NotesWebview.h"

#include "engine/Debug.h"
#include "engine/Lifetime.h"
#include "model/CoreGameModel.h"
#include "model/RequestFailure.h"
#include "model/missions/MissionDataModel.h"
#include "model/notes/NoteItemModel.h"
#include "model/notes/NotesModel.h"
#include "platform/Device.h"
#include "platform/files/Directory.h"
#include "platform/files/Path.h"
#include "platform/webview/Uri.h"
#include "platform/webview/WebView.h"
#include "platform/webview/WebViewMessage.h"
#include "platform/zip/ZipArchive.h"
#include "services/session/PersistentService.h"
#include "webviews/notes/NoteData.h"
#include "webviews/taskpages/IMissionWebview.h"
#include "webviews/taskpages/WebviewController.h"

#include <span>

using engine::Debug;
using engine::rx::Observable;

namespace {

constexpr float kFadeSeconds = 0.4f;

std::string LanguageCode()
{
    if (auto* device = platform::Device::Current())
        return device->localization().CurrentLanguageCode();
    return {};
}

// The URL with its scheme replaced (or put in front when it has none).
std::string WithScheme(const std::string& url, const std::string& scheme)
{
    auto at = url.find("://");
    if (at != std::string::npos)
        return scheme + url.substr(at);
    if (url.starts_with("//"))
        return scheme + ":" + url;
    return scheme + "://" + url;
}

// The package's folder name: the URL path's last segment without its extension, one safe
// component or none.
std::optional<std::string> PackageFolderName(const std::string& url)
{
    std::string path = url.substr(0, url.find_first_of("?#"));
    std::string name = platform::Path::GetFileNameWithoutExtension(path);
    // The name is joined to the notes folder, so one that is not a plain component could lead out
    // of it.
    if (!platform::Path::IsSafeComponent(name))
        return std::nullopt;
    return name;
}

} // namespace

void NotesWebview::Awake()
{
    SetUp();
}

// Gathers what a page start needs from the session and this object. Without a session or data path
// it changes nothing, and the still empty wwwNoteDirectoryPath tells Construct() to try again.
void NotesWebview::SetUp()
{
    auto* session = PersistentService::Instance();
    if (!session || session->PersistentDataPath().empty())
        return;
    wwwNoteDirectoryPath = platform::Path::Combine(session->PersistentDataPath(), _wwwNoteDirectoryName);
    // A failure here is only logged, because the hosted page can be opened without the folder.
    if (auto status = platform::Directory::Create(wwwNoteDirectoryPath); !status)
        Debug::LogError("The notes folder cannot be made: " + status.error());
    if (auto* rect = _webViewTransformAndroid.Get())
        _webViewTransform = rect->rect();
    if (auto notes = session->GetNotesModel())
        _noteZipUrl = notes->PackageUrl(session->BaseAssetUrl());
    _webViewController = GetComponent<WebviewController>();
}

void NotesWebview::OnEnable()
{
    auto* session = PersistentService::Instance();
    if (!session)
        return;
    engine::Ref<NotesWebview> self{this};
    // The tokens are kept so that OnDisable() can remove exactly these two handlers; without that,
    // each enable would add another pair.
    _showToken = session->OnWebviewShow.Add([self] {
        if (auto* page = self.Get())
            page->OnTaskWebviewShow();
    });
    _closedToken = session->OnWebViewClosed.Add([self] {
        if (auto* page = self.Get())
            page->OnTaskWebviewClosed();
    });
}

void NotesWebview::OnDisable()
{
    if (auto* session = PersistentService::Instance()) {
        session->OnWebviewShow.Remove(_showToken);
        session->OnWebViewClosed.Remove(_closedToken);
    }
    _showToken = {};
    _closedToken = {};
}

// The views sit on game objects of their own, so they have to be destroyed explicitly.
// CloseViews() is used instead of CloseWebview(), so no close event is raised during destruction.
void NotesWebview::OnDestroy()
{
    _noteRefreshDisposed.Dispose();
    CloseViews();
}

// Starts a page from the beginning: it drops the old views, sets the mode, takes user and notes
// from the session, then opens the hosted page or the package. True shows the view at once; false
// keeps it hidden until a note is ready. A failed package load calls it again as its retry.
void NotesWebview::Construct(bool isShowImmediatly)
{
    if (wwwNoteDirectoryPath.empty())
        SetUp();
    // One page at a time: a page left open by an earlier start goes without a close event.
    _noteRefreshDisposed.Dispose();
    CloseViews();
    // Raising the number cuts off the callbacks of the page before: one that captured 3 finds 4
    // here and returns without touching the new page.
    ++_page;
    _webviewReferenceTransform = _webViewTransform;
    _isShowImmediatly = isShowImmediatly;
    // The two flags are opposites. _isAskVoxa marks a page started hidden for the list: it selects
    // the survey function and lets "note-item-close" hide the view.
    _isAskVoxa = !isShowImmediatly;
    auto* session = PersistentService::Instance();
    if (!session)
        return;
    auto core = session->GetCoreGameModel();
    auto profile = core ? core->GetUserProfile() : nullptr;
    // Profile and survey requests are made with this id, so it is read again at each start in case
    // the user has changed.
    _userId = profile ? profile->EscapeUserId() : std::string{};
    // The session's notes serve the page's messages until the page fetches its own.
    _notesData = session->GetNotesModel();
    session->PlayLoadingIndicator();
    session->PlayFullScreenLoadingIndicator();
    if (isOnline) {
        _url = WithScheme(_notesData ? _notesData->HostedPageUrl() : std::string{}, "https");
        OpenNoteWebview();
        return;
    }
    DownloadNoteZip(wwwNoteDirectoryPath);
}

// Opens the package from its folder, or fetches and unpacks it first. The folder is named after
// the package, so "notes_3.zip" is fetched once and a package with another name gets a folder of
// its own.
void NotesWebview::DownloadNoteZip(const std::string& downloadedDirectory)
{
    Debug::Log("----Note url download: " + _noteZipUrl);
    auto name = PackageFolderName(_noteZipUrl);
    if (_noteZipUrl.empty() || downloadedDirectory.empty() || !name) {
        PackageFailed("the notes package has no usable address");
        return;
    }
    const std::string folder = platform::Path::Combine(downloadedDirectory, *name);
    Debug::Log("Note folder: " + folder);
    // An existing folder counts as a complete package; its contents are not checked. That holds
    // because extraction below puts the folder in place whole.
    if (platform::Directory::Exists(folder)) {
        LoadWebviewLocally(folder);
        return;
    }
    const uint64_t page = _page;
    engine::Ref<NotesWebview> self{this};
    model::MissionDataModel::DownloadPackage(_noteZipUrl)
        .Subscribe(
            [self, page, folder](const model::Backend::Request& request) {
                auto* notes = self.Get();
                if (!notes || notes->_page != page) {
                    // An answer for an older page still brings its request along, which has to be
                    // released before leaving.
                    request->Dispose();
                    return;
                }
                Debug::Log("++++Download Note zip");
                std::string error;
                const auto& bytes = request->data();
                auto archive = platform::ZipArchive::OpenBuffer(
                    std::span<const uint8_t>(bytes.data(), bytes.size()), &error);
                request->Dispose();
                if (!archive) {
                    notes->PackageFailed("the notes package is not an archive: " + error);
                    return;
                }
                platform::ZipArchive::ExtractOptions options;
                // LoadWebviewLocally() looks for index.html directly in the folder, not in a
                // subfolder.
                options.flatten = true;
                // Into a fresh folder put in place whole: a failed extraction leaves no cache behind.
                auto result = archive->ReplaceFolderWith(folder, options);
                if (!result.status) {
                    notes->PackageFailed("the notes package cannot be extracted: " + result.status.error());
                    return;
                }
                notes->LoadWebviewLocally(folder);
            },
            [self, page](std::exception_ptr error) {
                auto* notes = self.Get();
                if (notes && notes->_page == page)
                    notes->PackageFailed("the notes package cannot be fetched: " + model::FailureText(error));
            });
}

// Ends a start whose package could not be used and offers a new one. The mode is copied first
// because the retry runs later and needs the value of this start.
void NotesWebview::PackageFailed(const std::string& reason)
{
    Debug::LogError("E39010001: " + reason);
    const bool shown = _isShowImmediatly;
    // A hidden page has nothing to show: it goes, and its list stays usable.
    if (!shown)
        CloseWebview();
    // The null error keeps RequestFailed() from logging a second time, as the reason is already in
    // the log.
    RequestFailed("notes package", nullptr, [shown](NotesWebview& notes) { notes.Construct(shown); });
}

void NotesWebview::LoadWebviewLocally(const std::string& path)
{
    _url = "file://" + platform::Path::Combine(path, "index.html");
    Debug::Log("Url local : " + _url);
    OpenNoteWebview();
}

// Creates the view for _url, connects its events and loads it. Construct() has closed the earlier
// views by now, so _notesWebview can simply be overwritten.
void NotesWebview::OpenNoteWebview()
{
    Debug::Log("-----Note url: " + _url);
    auto* holder = engine::GameObject::Create("NotesWebview");
    auto* view = holder->AddComponent<platform::WebView>();
    _notesWebview = view;
    view->CleanCache();
    view->SetOverscrollBounce(false);
    // The layout rectangle is preferred when the scene has one; the frame stored by Construct() is
    // the fallback.
    if (auto* rect = _webViewTransformAndroid.Get())
        view->SetReferenceRect(rect);
    else
        view->SetFrame(_webviewReferenceTransform);
    // A local page reads files of its own package folder only.
    if (_url.starts_with("file://")) {
        const std::string path = platform::Uri::Decode(_url.substr(7));
        view->SetFileRoot(path.substr(0, path.rfind('/')));
    }
    engine::Ref<NotesWebview> self{this};
    const uint64_t page = _page;
    // Events are connected before Load() so that an early one is not missed.
    view->OnPageLoaded.Add([self, page](platform::WebView&, int, const std::string&) {
        if (auto* notes = self.Get(); notes && notes->_page == page)
            notes->OnPageFinished();
    });
    view->OnMessageReceived.Add([self, page](platform::WebView& v, const platform::WebViewMessage& message) {
        if (auto* notes = self.Get(); notes && notes->_page == page)
            notes->OnMessageReceived(v, message);
    });
    // A failed load stops the indicator but leaves the view in place; the user closes it with the
    // back action.
    view->OnPageErrorReceived.Add([self, page](platform::WebView&, int status, const std::string& reason) {
        auto* notes = self.Get();
        if (!notes || notes->_page != page)
            return;
        Debug::LogError("E39010002: The notes page did not load (" + std::to_string(status) + "): " + reason);
        notes->StopIndicator();
    });
    // The back action closes the page; the component stays for the screen's next start.
    view->OnCloseRequested.Add([self, page](platform::WebView&, bool& mayClose) {
        auto* notes = self.Get();
        if (!notes || notes->_page != page)
            return;
        notes->CloseWebview();
        // Set for the current page only; for an outdated one the flag stays as the caller passed
        // it.
        mayClose = true;
    });
    view->Load(_url);
    // A page started hidden is not shown here: CallNote() or ShowSurvey() shows it once a note has
    // been handed over.
    if (_isShowImmediatly)
        view->Show(false, platform::WebView::Edge::None, kFadeSeconds);
}

void NotesWebview::OnPageFinished()
{
    if (_isShowImmediatly)
        ShownSequence();
    else
        HiddenSequence();
}

// Fetches the notes, stores them, gives them to the page and then sets the language, each step
// starting when the one before has succeeded. A step that fails has to stop the loading indicator
// itself, because the ones after it do not run.
void NotesWebview::ShownSequence()
{
    if (!_notesData) {
        StopIndicator();
        return;
    }
    engine::Ref<NotesWebview> self{this};
    const uint64_t page = _page;
    _notesData->GetNotes().Subscribe(
        [self, page](const std::string& answer) {
            auto* notes = self.Get();
            if (!notes || notes->_page != page || !notes->_notesData)
                return;
            // The stored notes change only if the answer could be installed. They are needed
            // later, when the page asks for a note by its id.
            if (auto installed = notes->_notesData->ParseNotesResponse(answer))
                notes->_notesData = installed;
            auto* view = notes->_notesWebview.Get();
            // The answer becomes part of a script, so it must be a JSON object or array: text such
            // as "1); f(" fails to parse and is never run.
            auto literal = NoteData::JsonLiteral(answer);
            if (!view || !literal) {
                Debug::LogError("E39010003: The notes answer is not JSON (" + std::to_string(answer.size()) +
                                " bytes); the page is not given it");
                notes->StopIndicator();
                return;
            }
            view->EvaluateJavaScript("window.Kivra.Notes(" + *literal + ")",
                                     [self, page](const platform::WebView::ScriptResult& result) {
                                         auto* n = self.Get();
                                         if (!n || n->_page != page)
                                             return;
                                         // The result code is a string, and "0" means that the
                                         // script ran.
                                         if (result.resultCode != "0") {
                                             Debug::Log("Something goes wrong: " + result.data);
                                             n->StopIndicator();
                                             return;
                                         }
                                         n->LanguageCall();
                                     });
        },
        [self, page](std::exception_ptr error) {
            // The retry repeats this sequence alone, since the page itself is already loaded.
            if (auto* notes = self.Get(); notes && notes->_page == page)
                notes->RequestFailed("notes", error, [](NotesWebview& n) { n.ShownSequence(); });
        });
}

// Starts the page's script without notes, because in this mode the list supplies each note's
// content when its row is tapped.
void NotesWebview::HiddenSequence()
{
    auto* view = _notesWebview.Get();
    if (!view)
        return;
    engine::Ref<NotesWebview> self{this};
    const uint64_t page = _page;
    view->EvaluateJavaScript("window.Kivra.Notes()",
                             [self, page](const platform::WebView::ScriptResult& result) {
                                 auto* notes = self.Get();
                                 if (!notes || notes->_page != page)
                                     return;
                                 if (result.resultCode != "0") {
                                     Debug::Log("Something goes wrong 2: " + result.data);
                                     notes->StopIndicator();
                                     return;
                                 }
                                 notes->LanguageCall();
                             });
}

// Last step of both start sequences. The indicator stops whether the call succeeds or not, as the
// page can be used without the language being set.
void NotesWebview::LanguageCall()
{
    auto* view = _notesWebview.Get();
    if (!view)
        return;
    engine::Ref<NotesWebview> self{this};
    // A code that is not letters, digits and "-" makes no call: it could change the script.
    auto call = IMissionWebview::LanguageCall(LanguageCode());
    if (!call) {
        Debug::LogError("E39010024: The language code cannot go into the page");
        StopIndicator();
        return;
    }
    view->EvaluateJavaScript(*call, [self](const platform::WebView::ScriptResult& result) {
        auto* notes = self.Get();
        if (!notes)
            return;
        if (result.resultCode == "0")
            Debug::Log("Set language success");
        else
            Debug::Log("Something goes wrong 2: " + result.data);
        notes->StopIndicator();
    });
}

// Acts on what a page asks for. The tests run from least to most demanding: the close messages
// need no data, a survey needs an object, and the others need a userMissionDataId in it as well.
void NotesWebview::OnMessageReceived(platform::WebView& webView, const platform::WebViewMessage& message)
{
    Debug::Log("Path value: " + message.Path);
    const bool hasData = message.Has("data");
    const std::string data = message.Arg("data");
    if (hasData)
        Debug::Log("Data value: " + std::to_string(data.size()) + " bytes");
    // Closes the page completely, unlike "note-item-close" below, which hides it but keeps it
    // loaded for the next tap in the list.
    if (message.Path == "task-close") {
        CloseWebview();
        return;
    }
    if (message.Path == "note-item-close") {
        if (_isAskVoxa)
            Hide(false);
        return;
    }
    if (!hasData) {
        Debug::LogError("E2384348: Note data should not be null!");
        return;
    }
    auto object = NoteData::ParseObject(data);
    // Gives none both for a missing member and for data that is not an object, so it may be called
    // before the object has been checked.
    auto member = [&](const char* name) {
        return object ? NoteData::MemberText(*object, name) : std::nullopt;
    };
    const std::string& path = message.Path;
    if (path != "meeting" && path != "review" && path != "action" && path != "survey") {
        Debug::LogError("Invalid path value: " + path);
        return;
    }
    if (!object) {
        Debug::LogError("E39010004: The \"" + path + "\" data is not a JSON object");
        return;
    }
    // Handled before the id test because survey results are requested from the backend, not looked
    // up in the stored notes.
    if (path == "survey") {
        OpenSurveyResultNote(member("taskId").value_or(""), member("userMissionDataId").value_or(""),
                             member("tag").value_or(""));
        return;
    }
    auto missionDataId = member("userMissionDataId");
    if (!missionDataId) {
        Debug::LogError("E39010005: The \"" + path + "\" data names no userMissionDataId");
        return;
    }
    if (path == "meeting") {
        auto taskId = member("taskId");
        if (!taskId) {
            Debug::LogError("E39010006: The \"meeting\" data names no taskId");
            return;
        }
        OpenMeetingNote(*taskId, *missionDataId);
        return;
    }
    // Review and action notes are answered from the stored notes, without a request, so they are
    // as recent as the last answer installed.
    auto content =
        _notesData ? NoteData::MissionDataText(_notesData->MissionData, *missionDataId) : std::nullopt;
    if (!content) {
        Debug::LogError("E39010007: No saved data for mission data " + *missionDataId);
        return;
    }
    // The call goes to the view that sent the message, using the function names without the
    // "Kivra" ending, so CallNote() does not show the view again.
    if (path == "review")
        CallReviews(webView, "window.Kivra.Reviews", *content, "Game Started!");
    else
        CallWithContent(webView, "window.Kivra.ActionPlans", *content, "Game Started!");
}

// Wraps the review before passing it on: saved data {"a":1} reaches the page as
// {"missionData":{"a":1}}. Content that is not a JSON object is logged and no call is made.
void NotesWebview::CallReviews(platform::WebView& view, const std::string& function,
                               const std::string& noteContent, const std::string& success)
{
    auto object = NoteData::ParseObject(noteContent);
    if (!object) {
        Debug::LogError("E39010008: The review note is not a JSON object");
        return;
    }
    const std::string wrapper = NoteData::Indented(nlohmann::json{{"missionData", *object}});
    Debug::Log("--Reflect note: " + std::to_string(wrapper.size()) + " bytes");
    CallNote(view, function + "(" + wrapper + ")", function, success);
}

// Passes the saved text on unchanged and without a wrapper. Unlike a review, it may be a JSON
// array as well as an object.
void NotesWebview::CallWithContent(platform::WebView& view, const std::string& function,
                                   const std::string& noteContent, const std::string& success)
{
    auto literal = NoteData::JsonLiteral(noteContent);
    if (!literal) {
        Debug::LogError("E39010009: The action plan is not JSON (" + std::to_string(noteContent.size()) +
                        " bytes)");
        return;
    }
    CallNote(view, function + "(" + *literal + ")", function, success);
}

// Runs a finished call and shows the page if the list asked for it. The ending decides:
// "window.Kivra.ReviewsKivra" ends with "Kivra" and counts as the list's, "window.Kivra.Reviews"
// does not. The view must also be the notes view.
void NotesWebview::CallNote(platform::WebView& view, const std::string& call, const std::string& function,
                            const std::string& success)
{
    // A note the list asked for shows the hidden page; one the page asked for is shown already.
    const bool fromList = &view == _notesWebview.Get() && function.ends_with("Kivra");
    engine::Ref<NotesWebview> self{this};
    view.EvaluateJavaScript(call, [self, success, fromList](const platform::WebView::ScriptResult& result) {
        auto* notes = self.Get();
        if (!notes)
            return;
        if (result.resultCode != "0") {
            Debug::Log("Something goes wrong: " + result.data);
            return;
        }
        Debug::Log(success);
        // Shown only after the script has succeeded, so a failed call does not bring up a page
        // without its note.
        if (fromList)
            notes->Show(true);
    });
}

// Needs a page started by Construct(); the list does that when it is enabled.
void NotesWebview::OpenReflectionNote(const std::string& noteContent)
{
    if (auto* view = _notesWebview.Get())
        CallReviews(*view, "window.Kivra.ReviewsKivra", noteContent, "Reflect note load success!");
    else
        Debug::LogError("E39010010: No notes page to show the review note in");
}

void NotesWebview::OpenActionPlanNote(const std::string& noteContent)
{
    if (auto* view = _notesWebview.Get())
        CallWithContent(*view, "window.Kivra.ActionPlansKivra", noteContent, "Action Plan load success!");
    else
        Debug::LogError("E39010010: No notes page to show the action plan in");
}

// Requests survey results in the version or versions that the tag names and shows them when they
// arrive. Nothing is requested for a tag that names neither.
void NotesWebview::OpenSurveyResultNote(const std::string& taskId, const std::string& userMissionDataId,
                                        const std::string& tag)
{
    Debug::Log("Survey group task id: " + taskId + " mission id: " + userMissionDataId);
    if (tag.empty()) {
        Debug::LogError("E39010011: A survey note without a tag requests nothing");
        return;
    }
    // The markers are searched for anywhere in the tag. A tag holding both sends two requests, and
    // each answer goes to ShowSurvey() on its own.
    const bool first = tag.find("K&W") != std::string::npos;
    const bool second = tag.find("ZXU") != std::string::npos;
    if (!first && !second) {
        Debug::LogError("E39010012: The survey note's tag names no survey version");
        return;
    }
    // Started after the tag checks, so a refused note leaves no indicator running.
    if (auto* session = PersistentService::Instance())
        session->PlayLoadingIndicator();
    engine::Ref<NotesWebview> self{this};
    const uint64_t page = _page;
    // Capturing by reference is fine for this helper, as it is called only within this method. The
    // handlers inside it outlive the call and therefore hold copies.
    auto ask = [&](Observable<std::string> request) {
        request.Subscribe(
            [self, page](const std::string& answer) {
                if (auto* notes = self.Get(); notes && notes->_page == page)
                    notes->ShowSurvey(answer);
            },
            [self, page, taskId, userMissionDataId, tag](std::exception_ptr error) {
                if (auto* notes = self.Get(); notes && notes->_page == page)
                    notes->RequestFailed("survey results", error,
                                         [taskId, userMissionDataId, tag](NotesWebview& n) {
                                             n.OpenSurveyResultNote(taskId, userMissionDataId, tag);
                                         });
            });
    };
    if (first)
        ask(GetSurveyV3DataByTaskId(taskId, userMissionDataId));
    if (second)
        ask(GetSurveyV4DataByTaskId(taskId, userMissionDataId));
}

// Gives a survey answer to the page through the function for the current mode, then shows the
// view. An answer that cannot go into a script ends here with the indicator stopped.
void NotesWebview::ShowSurvey(const std::string& answer)
{
    auto* view = _notesWebview.Get();
    auto literal = NoteData::JsonLiteral(answer);
    if (!view || !literal) {
        Debug::LogError("E39010013: The survey answer cannot be shown (" + std::to_string(answer.size()) +
                        " bytes)");
        StopIndicator();
        return;
    }
    const std::string call =
        std::string(_isAskVoxa ? "window.Kivra.SurveysKivra(" : "window.Kivra.Surveys(") + *literal + ")";
    Debug::Log("Survey response: " + std::to_string(answer.size()) + " bytes");
    Debug::Log("Survey Webview method: " + std::string(_isAskVoxa ? "SurveysKivra" : "Surveys"));
    engine::Ref<NotesWebview> self{this};
    view->EvaluateJavaScript(call, [self](const platform::WebView::ScriptResult& result) {
        auto* notes = self.Get();
        if (!notes)
            return;
        if (result.resultCode != "0") {
            Debug::Log("Something goes wrong: " + result.data);
            notes->StopIndicator();
            return;
        }
        // The view comes up before the indicator goes, so the user does not see the bare list in
        // between.
        notes->Show(true);
        notes->StopIndicator();
        Debug::Log("Survey result load success!");
    });
}

// Opens a meeting note whose content the caller already has. The second field of the tag names the
// mission: "a_2_b" gives the page function "Mission2Task4". A tag without '_' yields a single
// piece and is refused.
void NotesWebview::OpenMeetingNote(const std::string& taskId, const std::string& missionId,
                                   const std::string& tag, const std::string& noteContent,
                                   const std::string& url)
{
    auto fields = NoteData::Split(tag, '_');
    if (fields.size() < 2) {
        Debug::LogError("E39010014: The meeting note's tag names no mission");
        return;
    }
    auto id = NoteData::Id64(missionId);
    if (!id) {
        Debug::LogError("E39010015: The meeting note's mission data id is not a number: " + missionId);
        return;
    }
    OpenNoteInHost(true, taskId, tag, url, "Mission" + fields[1] + "Task4", noteContent, *id);
}

// Opens a meeting note the page asked for by task id. Tag and address come from the stored
// meetings, where the first entry with that id is taken, and the content comes from the stored
// mission data.
void NotesWebview::OpenMeetingNote(const std::string& taskId, const std::string& userMissionDataId)
{
    std::shared_ptr<NoteItemModel> note;
    if (_notesData)
        for (const auto& meeting : _notesData->Meetings)
            if (meeting && meeting->TaskId == taskId) {
                note = meeting;
                break;
            }
    if (!note) {
        Debug::LogError("E39010016: No meeting note of task " + taskId);
        return;
    }
    auto fields = NoteData::Split(note->Tag, '_');
    if (fields.size() < 2) {
        Debug::LogError("Invalid Tag");
        return;
    }
    auto id = NoteData::Id64(userMissionDataId);
    if (!id) {
        Debug::LogError("E39010015: The meeting note's mission data id is not a number: " +
                        userMissionDataId);
        return;
    }
    // _notesData cannot be null here, since the note was found in it.
    auto content = NoteData::MissionDataText(_notesData->MissionData, userMissionDataId).value_or("");
    OpenNoteInHost(true, note->TaskId, note->Tag, note->Url, "Mission" + fields[1] + "Task4", content, *id);
}

// Coach notes have one fixed page function, so no tag is needed to work out a mission.
void NotesWebview::OpenVirtualCoachNote(const std::string& taskId, const std::string& noteContent,
                                        const std::string& url, const std::string& missionId)
{
    auto id = NoteData::Id64(missionId);
    if (!id) {
        Debug::LogError("E39010015: The coach note's mission data id is not a number: " + missionId);
        return;
    }
    OpenNoteInHost(false, taskId, "", url, "VirtualCoach", noteContent, *id);
}

// Fetches the user's profile, joins it with the saved data and hands the resulting script call to
// the page host. The saved data is checked first, so a bad note costs no request.
void NotesWebview::OpenNoteInHost(bool meeting, const std::string& taskId, const std::string& tag,
                                  const std::string& url, const std::string& pageFunction,
                                  const std::string& noteContent, int64_t missionId)
{
    auto content = NoteData::ParseObject(noteContent);
    if (!content) {
        Debug::LogError("E39010017: The note's saved data is not a JSON object; nothing opens");
        return;
    }
    auto note = std::make_shared<NoteItemModel>();
    note->TaskId = taskId;
    // The content service sends its addresses without a scheme; they take the session's.
    auto* session = PersistentService::Instance();
    // Addresses that already have a scheme stay as they are, and so does every address when there
    // is no session.
    note->Url = url.starts_with("//") && session ? session->AssetProtocol() + url : url;
    note->Tag = tag;
    engine::Ref<NotesWebview> self{this};
    // The handlers own copies of what they need, because the caller's strings may be gone when the
    // answer arrives. They do not compare _page, as the note opens in the host and not in this
    // page.
    GetUserProfileData().Subscribe(
        [self, meeting, note, pageFunction, content = *content, missionId](const std::string& answer) {
            auto* notes = self.Get();
            if (!notes)
                return;
            auto profile = NoteData::ParseObject(answer);
            if (!profile) {
                Debug::LogError("E39010018: The profile answer is not a JSON object");
                return;
            }
            // For a second mission's meeting the call reads window.Kivra.Mission2Task4({...}),
            // with the profile under "userProfile" and the note under "missionData".
            const std::string activation =
                "window.Kivra." + pageFunction + "(" +
                NoteData::Indented(nlohmann::json{{"userProfile", *profile}, {"missionData", content}}) + ")";
            auto* host = notes->_webViewController.Get();
            if (!host) {
                Debug::LogError("E39010023: No page host to open the note of task " + note->TaskId);
                return;
            }
            if (meeting)
                host->LoadMeetingNoteWebview(*note, activation, missionId);
            else
                host->LoadVirtualCoachWebview(*note, activation, missionId);
        },
        [self, meeting, taskId, tag, url, pageFunction, noteContent, missionId](std::exception_ptr error) {
            // The retry starts again with the original arguments, so the profile is requested
            // anew.
            if (auto* notes = self.Get())
                notes->RequestFailed(
                    "profile", error,
                    [meeting, taskId, tag, url, pageFunction, noteContent, missionId](NotesWebview& n) {
                        n.OpenNoteInHost(meeting, taskId, tag, url, pageFunction, noteContent, missionId);
                    });
        });
}

// Opens a review page from its own address in a second view, beside the notes view. The saved note
// is looked up now and handed over once that page has loaded.
void NotesWebview::OnOpenReviewNote(const std::string&, const std::string& missionId,
                                    const std::string& noteUrl)
{
    auto content = _notesData ? NoteData::MissionDataText(_notesData->MissionData, missionId) : std::nullopt;
    Debug::Log("Review note: " + std::to_string(content ? content->size() : 0) + " bytes");
    // The page keeps the scheme its address has; only web addresses open.
    const std::string scheme = platform::Uri::Scheme(noteUrl);
    if (scheme != "https" && scheme != "http") {
        Debug::LogError("E39010019: The review page's address is not a web address");
        return;
    }
    // One review view at a time: the reference is about to be overwritten, and the old view could
    // not be reached afterwards.
    if (auto* old = reviewNoteWebview.Get())
        engine::Destroy(old->gameObject());
    auto* holder = engine::GameObject::Create("ReviewNoteWebView");
    auto* view = holder->AddComponent<platform::WebView>();
    reviewNoteWebview = view;
    view->CleanCache();
    view->SetFrame(_webviewReferenceTransform);
    engine::Ref<NotesWebview> self{this};
    // Copied into the load handler, so a later refresh of the stored notes does not change what
    // this page receives.
    const std::string text = content.value_or("");
    view->OnMessageReceived.Add([self](platform::WebView& v, const platform::WebViewMessage& message) {
        if (auto* notes = self.Get())
            notes->OnReviewNoteMessageReceived(v, message);
    });
    view->OnPageLoaded.Add([text](platform::WebView& v, int, const std::string&) {
        Debug::Log("Response: " + std::to_string(text.size()) + " bytes");
        auto literal = NoteData::JsonLiteral(text);
        if (!literal) {
            Debug::LogError("E39010020: The review note is not JSON; the page is not given it");
            return;
        }
        v.EvaluateJavaScript("window.Kivra.Reviews(" + *literal + ")",
                             [](const platform::WebView::ScriptResult& r) {
                                 Debug::Log(r.resultCode == "0" ? std::string("Game Started!")
                                                                : "Something goes wrong: " + r.data);
                             });
    });
    view->Load(noteUrl);
    view->Show(false, platform::WebView::Edge::None, kFadeSeconds);
}

// The review page can ask only to be closed, and CloseWebview() then takes down the notes view
// along with it.
void NotesWebview::OnReviewNoteMessageReceived(platform::WebView&, const platform::WebViewMessage& message)
{
    Debug::Log("Path value: " + message.Path);
    if (message.Has("data"))
        Debug::Log("Data value: " + std::to_string(message.Arg("data").size()) + " bytes");
    if (message.Path == "task-close")
        CloseWebview();
}

Observable<std::string> NotesWebview::GetUserProfileData() const
{
    return PersistentService::CurrentMissionData()->GetProfile(_userId);
}

Observable<std::string> NotesWebview::GetSurveyV3DataByTaskId(const std::string& taskId,
                                                              const std::string& missionId) const
{
    return PersistentService::CurrentMissionData()->GetSurveys(model::MissionDataModel::Surveys::V3, _userId,
                                                               taskId, missionId);
}

Observable<std::string> NotesWebview::GetSurveyV4DataByTaskId(const std::string& taskId,
                                                              const std::string& missionId) const
{
    return PersistentService::CurrentMissionData()->GetSurveys(model::MissionDataModel::Surveys::V4, _userId,
                                                               taskId, missionId);
}

// Fetches the notes again while a page is open and tells the page when they are there.
// OnTaskWebviewShow() and OnTaskWebviewClosed() call it, since a task page may change what is
// saved.
void NotesWebview::RefreshNoteData()
{
    if (!_notesWebview.Get())
        return;
    auto* session = PersistentService::Instance();
    auto model = _notesData ? _notesData : (session ? session->GetNotesModel() : nullptr);
    if (!model)
        return;
    Debug::Log("Refresh note data");
    engine::Ref<NotesWebview> self{this};
    // A weak pointer keeps this handler from holding on to a model that the session has already
    // replaced.
    std::weak_ptr<NotesModel> weakModel = model;
    // A refresh still under way is dropped, so that the answer of the latest one counts.
    _noteRefreshDisposed.Dispose();
    _noteRefreshDisposed = model->GetNotes().Subscribe(
        [self, weakModel](const std::string& answer) {
            // The session's notes are replaced even when the page has gone.
            auto installed = weakModel.lock() ? weakModel.lock()->ParseNotesResponse(answer) : nullptr;
            auto* notes = self.Get();
            if (!notes)
                return;
            if (installed)
                notes->_notesData = installed;
            // The page gets a signal and no data; its later messages are answered from the notes
            // just stored.
            if (auto* view = notes->_notesWebview.Get())
                view->EvaluateJavaScript(
                    "window.Indicator.done();", [](const platform::WebView::ScriptResult& r) {
                        Debug::Log(r.resultCode == "0" ? std::string("Open note webview!")
                                                       : "Something goes wrong: " + r.data);
                    });
        },
        [](std::exception_ptr error) {
            Debug::LogError("E39010021: The notes refresh failed: " + model::FailureText(error));
        });
}

void NotesWebview::OnTaskWebviewShow()
{
    if (auto* background = _dumpBackground.Get())
        background->SetActive(true);
    RefreshNoteData();
}

void NotesWebview::OnTaskWebviewClosed()
{
    if (auto* background = _dumpBackground.Get())
        background->SetActive(false);
    // This page's own close is no reason to fetch the notes.
    if (!_closing)
        RefreshNoteData();
}

// Closes the page and announces it. The event is raised first, while the views still exist, and
// _closing keeps this object's own handler from starting a refresh for a page about to go. Raising
// _page then cuts off callbacks still on their way, and the views are destroyed last.
void NotesWebview::CloseWebview()
{
    _closing = true;
    if (auto* session = PersistentService::Instance())
        session->OnWebViewClosed.Raise();
    _closing = false;
    _noteRefreshDisposed.Dispose();
    ++_page;
    CloseViews();
}

// The references are cleared at once, so later checks find no view and a second call does nothing.
// Raises no event and leaves _page alone; callers see to both where needed.
void NotesWebview::CloseViews()
{
    if (auto* view = _notesWebview.Get())
        engine::Destroy(view->gameObject());
    _notesWebview = {};
    if (auto* view = reviewNoteWebview.Get())
        engine::Destroy(view->gameObject());
    reviewNoteWebview = {};
}

void NotesWebview::Show(bool isFade)
{
    if (auto* view = _notesWebview.Get())
        view->Show(isFade, platform::WebView::Edge::None, kFadeSeconds);
}

// Hiding keeps the view and its loaded page, so Show() can bring it back without another start.
void NotesWebview::Hide(bool isFade)
{
    if (auto* view = _notesWebview.Get())
        view->Hide(isFade, platform::WebView::Edge::None, kFadeSeconds);
}

platform::WebView* NotesWebview::NotesView() const
{
    return _notesWebview.Get();
}

platform::WebView* NotesWebview::ReviewNoteView() const
{
    return reviewNoteWebview.Get();
}

void NotesWebview::StopIndicator() const
{
    if (auto* session = PersistentService::Instance())
        session->StopLoadingIndicator();
}

// Common end of a failed request: logs it, stops the indicator and passes a retry to the session's
// download error event. A null error means the caller has already logged the cause. Without a
// session there is no one to offer the retry to.
void NotesWebview::RequestFailed(const std::string& what, std::exception_ptr error,
                                 std::function<void(NotesWebview&)> retry)
{
    if (error)
        Debug::LogError("E39010022: The " + what + " request failed: " + model::FailureText(error));
    StopIndicator();
    auto* session = PersistentService::Instance();
    if (!session)
        return;
    engine::Ref<NotesWebview> self{this};
    // The retry receives the object as an argument instead of capturing it, so it runs only after
    // this check has found the component alive and enabled.
    session->OnDownloadErrorEvent.Raise([self, retry] {
        if (auto* notes = self.Get(); notes && notes->isActiveAndEnabled())
            retry(*notes);
    });
}
