/*
 * Opens mission pages from downloaded zip packages, with one page controller attached to this
 * object at a time. A load removes the old controller, records a closure that repeats the load,
 * attaches the class chosen by task name or tag, and calls DownloadWebZip, which goes on to
 * LoadWebviewLocally once the package folder exists. Download callbacks compare the load number
 * they captured with the current one before they touch the controller, the indicator or the popup.
 * Failures that go through FailLoad remove the controller before the popup is shown. Mission5Task2
 * skips the package and opens its URL directly.
 */
#include "webviews/taskpages/WebviewController.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/ui/RectTransform.h"
#include "model/notes/NoteItemModel.h"
#include "platform/files/Directory.h"
#include "platform/webview/Uri.h"
#include "platform/zip/ZipArchive.h"
#include "services/session/PersistentService.h"
#include "webviews/taskpages/IMissionWebview.h"
#include "webviews/taskpages/MeetingPlannerWebviews.h"
#include "webviews/taskpages/Mission5Task1Webview.h"
#include "webviews/taskpages/Mission5Task2Webview.h"
#include "webviews/taskpages/SurveyResultWebviews.h"
#include "webviews/taskpages/Task3Webviews.h"
#include "webviews/taskpages/TaskPageFailurePopup.h"

#include <charconv>
#include <filesystem>
#include <utility>
#include <vector>

namespace {

// Splits a tag at each underscore and keeps empty fields: "ZXU_5_3" gives "ZXU", "5", "3", and
// "A__3" gives "A", "", "3". An empty tag gives one empty field, so the result is never empty and
// callers may use front() without a check.
std::vector<std::string> Fields(const std::string& tag)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t end = tag.find('_', start);
        fields.push_back(tag.substr(start, end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

// Wraps a controller class in a function, so choosing a class creates nothing; the component is
// added only when AttachController calls the function. T has to convert to IMissionWebview.
template <class T> WebviewController::Attach AttachOf()
{
    return [](engine::GameObject& object) -> IMissionWebview* { return object.AddComponent<T>(); };
}

} // namespace

// Matches the whole task name exactly. The programme code matters only for Mission5Task3 and
// Mission5Task4, where a code without its own page gets the general one: for Mission5Task4, "ZXU"
// and "DOLV" have their own, and "ABC" falls to Mission5Task4Webview. An unknown name gives an
// empty function, which AttachController accepts.
WebviewController::Attach WebviewController::ControllerFor(const std::string& taskName,
                                                           const std::string& programmeCode)
{
    if (taskName == "Mission1Task3")
        return AttachOf<Mission1Task3Webview>();
    if (taskName == "Mission2Task3")
        return AttachOf<Mission2Task3Webview>();
    if (taskName == "Mission3Task3")
        return AttachOf<Mission3Task3Webview>();
    if (taskName == "Mission4Task3")
        return AttachOf<Mission4Task3Webview>();
    if (taskName == "Mission5Task3")
        return programmeCode == "ZXU" ? AttachOf<ZXUMission5Task3Webview>()
                                      : AttachOf<Mission5Task3Webview>();
    if (taskName == "Mission1Task4")
        return AttachOf<Mission1Task4Webview>();
    if (taskName == "Mission2Task4")
        return AttachOf<Mission2Task4Webview>();
    if (taskName == "Mission3Task4")
        return AttachOf<Mission3Task4Webview>();
    if (taskName == "Mission4Task4")
        return AttachOf<Mission4Task4Webview>();
    if (taskName == "Mission5Task4") {
        if (programmeCode == "ZXU")
            return AttachOf<ZXUMission5Task4Webview>();
        if (programmeCode == "DOLV")
            return AttachOf<DOLVMission5Task4Webview>();
        return AttachOf<Mission5Task4Webview>();
    }
    if (taskName == "Mission5Task1")
        return AttachOf<Mission5Task1Webview>();
    if (taskName == "Mission5Task2")
        return AttachOf<Mission5Task2Webview>();
    if (taskName == "Mission5Task5")
        return AttachOf<Mission5Task5Webview>();
    return {};
}

// Works on the path alone: "/a/page%20one.zip?x=1" gives "page one". The query goes first, so URLs
// that differ only there share one cached folder.
std::optional<std::string> WebviewController::PackageFolderName(const std::string& url)
{
    std::string path = url.substr(0, url.find_first_of("?#"));
    if (const auto scheme = path.find("://"); scheme != std::string::npos) {
        const auto slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    // Decoding comes after the split, so an encoded slash does not cut the segment: "a%2Fb.zip"
    // becomes "a/b" and is refused below.
    std::string name = platform::Uri::Decode(path.substr(path.rfind('/') + 1));
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.resize(dot);
    // The name is joined to the cache folder's path, and DecompressZip replaces or deletes the
    // resulting folder, so separators, "." and ".." must not get through: they would lead
    // elsewhere or to the cache folder itself. A colon and control characters are refused too.
    const bool plain =
        !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos &&
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return c >= 0x20 && c != 0x7f; });
    if (!plain)
        return std::nullopt;
    return name;
}

void WebviewController::Start()
{
    WWWAssetDirectoryPath = engine::Application::persistentDataPath() + "/" + _wwwAssetsDirectoryName;
    engine::Debug::Log("WWW assets dir path: " + WWWAssetDirectoryPath, this);
    if (!platform::Directory::Exists(WWWAssetDirectoryPath))
        if (auto status = platform::Directory::Create(WWWAssetDirectoryPath); !status)
            engine::Debug::LogError("E38020001: The page package folder cannot be made: " + status.error(),
                                    this);
}

void WebviewController::OnEnable()
{
    _webViewTransform = _webViewTransformAndroid;
    auto* session = PersistentService::Instance();
    if (!session)
        return;
    // The handlers hold a Ref, not a bare pointer, so a signal that arrives after the host is gone
    // finds null and does nothing.
    engine::Ref<WebviewController> self(this);
    _showConnection = session->OnWebviewShow.Connect([self] {
        if (auto* host = self.Get())
            host->OnWebviewShow();
    });
    _closedConnection = session->OnWebViewClosed.Connect([self] {
        if (auto* host = self.Get())
            host->OnWebviewClosed();
    });
}

void WebviewController::OnDisable()
{
    _showConnection = {};
    _closedConnection = {};
}

void WebviewController::OnWebviewShow()
{
    if (auto* dim = _dumpBackground.Get())
        dim->SetActive(true);
}

void WebviewController::OnWebviewClosed()
{
    if (auto* dim = _dumpBackground.Get())
        dim->SetActive(false);
}

void WebviewController::RemoveController()
{
    if (auto* old = missionWebviewController.Get())
        engine::DestroyImmediate(old);
    missionWebviewController = {};
}

// Call RemoveController first: this overwrites the reference without destroying the component it
// pointed to. An empty function stores and returns null.
IMissionWebview* WebviewController::AttachController(const Attach& attach)
{
    IMissionWebview* controller = attach ? attach(*gameObject()) : nullptr;
    missionWebviewController = engine::Ref<IMissionWebview>(controller);
    return controller;
}

void WebviewController::FailLoad(const std::string& reason, bool offerRetry)
{
    engine::Debug::LogError(reason, this);
    RemoveController();
    if (auto* session = PersistentService::Instance())
        session->StopLoadingIndicator();
    // The popup gets its own copy of _retry. When that copy runs, the load assigns a new closure
    // to the host's _retry, while the running one, with the strings it passes by reference, stays
    // alive.
    if (auto* popup = _failurePopup.Get())
        popup->Show(offerRetry ? kDownloadFailedMessage : kCannotOpenMessage,
                    offerRetry ? _retry : std::function<void()>{});
}

void WebviewController::ShowTaskCannotOpen(const std::string& reason)
{
    FailLoad(reason, false);
}

void WebviewController::LoadTaskWebviewByTag(const std::string& url, const std::string& tag,
                                             const std::optional<std::string>& activeCode)
{
    RemoveController();
    const auto fields = Fields(tag);
    // The task name needs the second and third fields: "ZXU_5_3" becomes "Mission5Task3", while
    // "ZXU_5" has two fields and opens nothing.
    if (fields.size() < 3) {
        ShowTaskCannotOpen("E38020002: The task tag names no page (" + std::to_string(fields.size()) +
                           " fields); nothing opens");
        return;
    }
    LoadWebview(url, "Mission" + fields[1] + "Task" + fields[2], activeCode.value_or(""), tag, 0);
}

void WebviewController::LoadWebview(const std::string& url, const std::string& taskName,
                                    const std::string& activeCode, const std::string& tag, int64_t missionId)
{
    RemoveController();
    ++_loadNumber;
    _activeCode = activeCode;
    engine::Ref<WebviewController> self(this);
    _retry = [self, url, taskName, activeCode, tag, missionId] {
        if (auto* host = self.Get())
            host->LoadWebview(url, taskName, activeCode, tag, missionId);
    };
    const auto fields = Fields(tag);
    const std::string& programme = fields.front();
    auto attach = ControllerFor(taskName, programme);
    auto* session = PersistentService::Instance();
    // This page is not packaged: its controller gets the given URL at once, with no download and
    // no loading indicator started here.
    if (taskName == "Mission5Task2") {
        if (auto* controller = AttachController(attach))
            controller->OnInitializeWebview(url, _activeCode, _webViewTransform.Get(), missionId);
        return;
    }
    if (attach)
        AttachController(attach);
    else
        engine::Debug::LogError("Invalid task name: " + taskName, this);
    // Started before DownloadWebZip, because a cached package or an unusable URL is dealt with
    // inside that call, and so is the stopping of the indicator when the page cannot open.
    if (session)
        session->PlayFullScreenLoadingIndicator();
    DownloadWebZip(url, WWWAssetDirectoryPath, tag, missionId);
}

void WebviewController::LoadMeetingNoteWebview(const NoteItemModel& noteData, const std::string& activeCode,
                                               int64_t missionId)
{
    RemoveController();
    ++_loadNumber;
    _activeCode = activeCode;
    engine::Ref<WebviewController> self(this);
    _retry = [self, noteData, activeCode, missionId] {
        if (auto* host = self.Get())
            host->LoadMeetingNoteWebview(noteData, activeCode, missionId);
    };
    const auto fields = Fields(noteData.Tag);
    if (fields.size() < 2) {
        engine::Debug::LogError("E38020002: The note's tag names no mission; nothing opens", this);
        if (auto* session = PersistentService::Instance())
            session->StopLoadingIndicator();
        return;
    }
    const std::string& m = fields[1];
    if (m == "1")
        AttachController(AttachOf<Mission1Task4Webview>());
    else if (m == "2")
        AttachController(AttachOf<Mission2Task4Webview>());
    else if (m == "3")
        AttachController(AttachOf<Mission3Task4Webview>());
    else if (m == "4")
        AttachController(AttachOf<Mission4Task4Webview>());
    else
        engine::Debug::LogWarning("Invalid mission number: " + m, this);
    // Mission 5 depends on how the tag begins: "DOLV_5" and "QMH_5" get the same page, while
    // "ABC_5" gets none and the load ends at the null check.
    if (m == "5" && (noteData.Tag.starts_with("DOLV") || noteData.Tag.starts_with("QMH")))
        AttachController(AttachOf<DOLVMission5Task4Webview>());
    auto* controller = missionWebviewController.Get();
    if (!controller)
        return;
    int32_t noteId = 0;
    const auto& text = noteData.TaskId;
    // The whole text must be a number that fits 32 bits: "12" gives 12, while "12a" stops before
    // the end, and an empty or too large one reports an error; all three are refused.
    if (auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), noteId);
        error != std::errc{} || end != text.data() + text.size()) {
        engine::Debug::LogError("E38020003: The note's task id is not a number; nothing opens", this);
        RemoveController();
        return;
    }
    // Set before DownloadWebZip, which initialises the controller within the call when the package
    // is cached.
    controller->SetNoteId(noteId);
    if (auto* session = PersistentService::Instance())
        session->PlayFullScreenLoadingIndicator();
    DownloadWebZip(noteData.Url, WWWAssetDirectoryPath, {}, missionId);
}

void WebviewController::LoadVirtualCoachWebview(const NoteItemModel& noteData, const std::string& activeCode,
                                                int64_t missionId)
{
    RemoveController();
    ++_loadNumber;
    engine::Ref<WebviewController> self(this);
    _retry = [self, noteData, activeCode, missionId] {
        if (auto* host = self.Get())
            host->LoadVirtualCoachWebview(noteData, activeCode, missionId);
    };
    if (!AttachController(virtualCoachController)) {
        engine::Debug::LogError("E38020004: No virtual-coach note page here; nothing opens", this);
        return;
    }
    _activeCode = activeCode;
    if (auto* session = PersistentService::Instance())
        session->PlayFullScreenLoadingIndicator();
    DownloadWebZip(noteData.Url, WWWAssetDirectoryPath, "VC", missionId);
}

void WebviewController::DownloadWebZip(const std::string& packageUrl, const std::string& downloadedDirectory,
                                       const std::string& tag, int64_t missionId)
{
    const std::string url = IMissionWebview::WithAssetProtocol(packageUrl);
    engine::Debug::Log("----Task url download: " + url.substr(0, url.find('?')), this);
    const auto name = PackageFolderName(url);
    if (!name) {
        FailLoad("E38020005: The package URL names no folder; nothing opens", false);
        return;
    }
    const std::string folder = downloadedDirectory + "/" + *name;
    // An existing folder counts as a complete package, with no check of its content, and the page
    // opens within this call.
    if (platform::Directory::Exists(folder)) {
        LoadWebviewLocally(folder, tag, missionId);
        return;
    }
    // Copied by value into the callbacks: if this load is number 3 and another raises _loadNumber
    // to 4 during the download, 3 no longer matches and the page stays closed.
    const uint64_t load = _loadNumber;
    engine::Ref<WebviewController> self(this);
    model::MissionDataModel::DownloadPackage(url).SubscribeUntilDestroy(
        this,
        [self, folder, tag, missionId, load](const model::Backend::Request& request) {
            auto* host = self.Get();
            if (!host)
                return;
            const auto& bytes = request->data();
            const auto size = bytes.size();
            // Another load may have put the same package in place during the download; the folder
            // is then used as it stands and not replaced under a page that may be showing.
            auto status =
                platform::Directory::Exists(folder) ? platform::Status::Ok() : DecompressZip(bytes, folder);
            request->Dispose();
            if (!status) {
                // When a newer load is pending, the failure is only logged, since FailLoad would
                // remove that load's controller and stop its indicator.
                if (load == host->_loadNumber)
                    host->FailLoad("E38020006: The page package (" + std::to_string(size) +
                                       " bytes) cannot be extracted: " + status.error(),
                                   false);
                else
                    engine::Debug::LogError(
                        "E38020006: A page package cannot be extracted: " + status.error(), host);
                return;
            }
            // A package of an earlier load is kept, but opens nothing.
            if (load == host->_loadNumber)
                host->LoadWebviewLocally(folder, tag, missionId);
        },
        [self, load](std::exception_ptr error) {
            auto* host = self.Get();
            if (host && load == host->_loadNumber)
                host->FailLoad("E38020007: The page package cannot be downloaded: " +
                                   IMissionWebview::FailureText(error),
                               true);
        });
}

platform::Status WebviewController::DecompressZip(std::span<const uint8_t> bytes,
                                                  const std::string& outFolder)
{
    std::string error;
    auto archive = platform::ZipArchive::OpenBuffer(bytes, &error);
    if (!archive)
        return platform::Status::Fail("not a zip archive: " + error);
    platform::ZipArchive::ExtractOptions options;
    options.maxEntries = kMaxPackageEntries;
    options.maxTotalBytes = kMaxPackageBytes;
    auto result = archive->ReplaceFolderWith(outFolder, options);
    if (!result.status)
        return result.status;
    std::string problem;
    if (!result.refused.empty())
        problem = std::to_string(result.refused.size()) + " entries would leave the package folder";
    else if (!std::filesystem::is_regular_file(outFolder + "/index.html"))
        problem = "the package has no index.html";
    if (problem.empty())
        return platform::Status::Ok();
    // The folder is already in place by now, so it is deleted; otherwise the next load would open
    // the rejected package from the cache. The error_code overload reports a failed deletion
    // without a filesystem exception, and the caller gets the package's own problem.
    std::error_code removeError;
    std::filesystem::remove_all(outFolder, removeError);
    return platform::Status::Fail(problem);
}

void WebviewController::LoadWebviewLocally(const std::string& path, const std::string&, int64_t missionId)
{
    const std::string url = IMissionWebview::PageUrlFor(path + "/index.html").value_or(std::string());
    engine::Debug::Log("Url local : " + url, this);
    // Only the part before the first bracket is logged, so "f(1)" appears as "f" and the arguments
    // stay out of the log.
    engine::Debug::Log("Activate code: " + (_activeCode.empty()
                                                ? std::string()
                                                : _activeCode.substr(0, _activeCode.find('('))),
                       this);
    auto* controller = missionWebviewController.Get();
    if (!controller) {
        engine::Debug::LogError("E38020008: No page controller for the package; nothing opens", this);
        if (auto* session = PersistentService::Instance())
            session->StopLoadingIndicator();
        return;
    }
    // The controller may be removed during this call, so its raw pointer is not used afterwards
    // and the Ref is read again.
    controller->OnInitializeWebview(url, _activeCode, _webViewTransform.Get(), missionId);
    // A controller that could not show its page is gone: nothing is pending any more.
    if (!missionWebviewController.Get())
        if (auto* session = PersistentService::Instance())
            session->StopLoadingIndicator();
}
