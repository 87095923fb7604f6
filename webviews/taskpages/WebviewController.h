#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rx/Rx.h"
#include "platform/Status.h"
#include "training/ports/ITaskPageHost.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine
class IMissionWebview;
class TaskPageFailurePopup;
struct NoteItemModel;

// The task-page host: turns a request to open a task page into a running page. It picks the page
// controller for the page type (and the tag's programme code), attaches it to its own object (at
// most one at a time), finds the page package under the data folder's "Web" folder or downloads
// and extracts it there, and hands the package's index.html to the controller.
//
// A package folder that exists is always complete: archives extract into a fresh folder put in
// place only when all of it came out (no entry refused, "index.html" present, at most
// kMaxPackageEntries entries and kMaxPackageBytes bytes). A failed download or extraction leaves no
// folder, stops the indicator and shows the host's failure popup: what failed, the way back, and a
// retry for a failed download.
class WebviewController : public engine::Component, public ITaskPageHost {
public:
    static constexpr const char* _wwwAssetsDirectoryName = "Web";
    static constexpr size_t kMaxPackageEntries = 5000;
    static constexpr uint64_t kMaxPackageBytes = 64ull << 20;

    // Attaches a controller class to the host's object.
    using Attach = std::function<IMissionWebview*(engine::GameObject&)>;

    // Full path of the package cache folder; set when the host starts.
    std::string WWWAssetDirectoryPath;
    // The controller attached by the last load.
    engine::Ref<IMissionWebview> missionWebviewController;
    // The activation call of the last load.
    std::string _activeCode;
    // Set in the scene: the rectangle the page views occupy, and the dimming shown behind one.
    engine::Ref<engine::RectTransform> _webViewTransformAndroid;
    engine::Ref<engine::RectTransform> _webViewTransform;
    engine::Ref<engine::GameObject> _dumpBackground;
    // Set in the scene: where a page that cannot be opened is told; none: it is only logged.
    engine::Ref<TaskPageFailurePopup> _failurePopup;
    static constexpr const char* kDownloadFailedMessage =
        "The task page could not be downloaded. Check your connection and retry.";
    static constexpr const char* kCannotOpenMessage = "The task page cannot be opened.";
    // The virtual-coach note page's controller class; none: such notes open nothing.
    Attach virtualCoachController;

    void LoadTaskWebviewByTag(const std::string& url, const std::string& tag,
                              const std::optional<std::string>& activeCode) override;
    void LoadWebview(const std::string& url, const std::string& taskName, const std::string& activeCode,
                     const std::string& tag, int64_t missionId) override;
    void ShowTaskCannotOpen(const std::string& reason) override;
    // A meeting note as its mission's meeting-planner page (the note's TaskId is its task).
    void LoadMeetingNoteWebview(const NoteItemModel& noteData, const std::string& activeCode,
                                int64_t missionId);
    void LoadVirtualCoachWebview(const NoteItemModel& noteData, const std::string& activeCode,
                                 int64_t missionId);

    // Opens the package from the cache, or downloads and extracts it first.
    void DownloadWebZip(const std::string& url, const std::string& downloadedDirectory,
                        const std::string& tag, int64_t missionId);
    // Extracts a package held in memory into the folder, which exists afterwards only when the
    // whole package came out.
    static platform::Status DecompressZip(std::span<const uint8_t> bytes, const std::string& outFolder);
    void LoadWebviewLocally(const std::string& path, const std::string& tag, int64_t missionId);

    // The controller class of a page type for a tag's programme code, none for an unknown type.
    static Attach ControllerFor(const std::string& taskName, const std::string& programmeCode);
    // The package folder's name for a URL: the last path segment without its extension (the
    // query is not part of it); none when that is no plain folder name.
    static std::optional<std::string> PackageFolderName(const std::string& url);

    void OnWebviewShow();
    void OnWebviewClosed();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RemoveController();
    IMissionWebview* AttachController(const Attach& attach);
    // Logs the reason, ends the pending load and tells the trainee; a download failure offers
    // the load again.
    void FailLoad(const std::string& reason, bool offerRetry);

    engine::Connection _showConnection;
    engine::Connection _closedConnection;
    // Which load is pending: a download that completes for an earlier load opens nothing.
    uint64_t _loadNumber{0};
    std::function<void()> _retry;
};
