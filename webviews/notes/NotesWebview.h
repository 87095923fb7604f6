#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/rx/Event.h"
#include "engine/rx/Rx.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "training/ports/INotesPage.h"

#include <cstdint>
#include <memory>
#include <string>

class NotesModel;
class WebviewController;
namespace platform {
class WebView;
struct WebViewMessage;
} // namespace platform

// The notes page: the notes package shown in a web view of its own, either at once (the Missions
// notes button) or hidden over a native list (the notes list, the knowledge base), which shows it
// for one review, action-plan or survey note at a time. Meeting and virtual-coach notes are handed
// to the task-page host on the same object. Main loop only; an answer that arrives after the page
// it was asked for has closed is dropped.
class NotesWebview : public engine::Component, public INotesPage {
public:
    static constexpr const char* _wwwNoteDirectoryName = "Note";

    // Set in the scene.
    engine::Ref<engine::RectTransform> _webViewTransformAndroid;
    // Open the hosted notes page instead of the package.
    bool isOnline{false};
    // Shown while a task page is open over the notes page; may be absent.
    engine::Ref<engine::GameObject> _dumpBackground;

    void Construct(bool isShowImmediatly) override;
    void CloseWebview();
    void Show(bool isFade);
    void Hide(bool isFade);

    // The notes list's rows and the knowledge base's notes.
    void OpenReflectionNote(const std::string& noteContent);
    void OpenActionPlanNote(const std::string& noteContent);
    void OpenSurveyResultNote(const std::string& taskId, const std::string& userMissionDataId,
                              const std::string& tag);
    void OpenMeetingNote(const std::string& taskId, const std::string& missionId, const std::string& tag,
                         const std::string& noteContent, const std::string& url);
    // The page's "meeting" message: the meeting note of that task in the notes last fetched.
    void OpenMeetingNote(const std::string& taskId, const std::string& userMissionDataId);
    void OpenVirtualCoachNote(const std::string& taskId, const std::string& noteContent,
                              const std::string& url, const std::string& missionId);
    // A review note in a separate web view; nothing opens one today.
    void OnOpenReviewNote(const std::string& taskId, const std::string& missionId,
                          const std::string& noteUrl);

    engine::rx::Observable<std::string> GetUserProfileData() const;
    engine::rx::Observable<std::string> GetSurveyV3DataByTaskId(const std::string& taskId,
                                                                const std::string& missionId) const;
    engine::rx::Observable<std::string> GetSurveyV4DataByTaskId(const std::string& taskId,
                                                                const std::string& missionId) const;
    // Fetches the notes again and tells the page that loading is done; only while a page is open.
    void RefreshNoteData();

    // What the page shows and holds, for the console and tests.
    platform::WebView* NotesView() const;
    platform::WebView* ReviewNoteView() const;
    bool IsShowImmediatly() const { return _isShowImmediatly; }
    const std::shared_ptr<NotesModel>& NotesData() const { return _notesData; }
    const std::string& NoteZipUrl() const { return _noteZipUrl; }
    const std::string& NoteDirectoryPath() const { return wwwNoteDirectoryPath; }
    const std::string& PageUrl() const { return _url; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetUp();
    void DownloadNoteZip(const std::string& downloadedDirectory);
    void LoadWebviewLocally(const std::string& path);
    void OpenNoteWebview();
    void OnPageFinished();
    void ShownSequence();
    void HiddenSequence();
    void LanguageCall();
    void OnMessageReceived(platform::WebView& webView, const platform::WebViewMessage& message);
    void OnReviewNoteMessageReceived(platform::WebView& webView, const platform::WebViewMessage& message);
    void OnTaskWebviewShow();
    void OnTaskWebviewClosed();
    void CallReviews(platform::WebView& view, const std::string& function, const std::string& noteContent,
                     const std::string& success);
    void CallWithContent(platform::WebView& view, const std::string& function, const std::string& noteContent,
                         const std::string& success);
    void CallNote(platform::WebView& view, const std::string& call, const std::string& function,
                  const std::string& success);
    void ShowSurvey(const std::string& answer);
    // The profile, then the note's page in the host with the activation call built from both.
    void OpenNoteInHost(bool meeting, const std::string& taskId, const std::string& tag,
                        const std::string& url, const std::string& pageFunction,
                        const std::string& noteContent, int64_t missionId);
    void PackageFailed(const std::string& reason);
    // The indicator stops and the trainee is offered `retry` (run only while this page is the one
    // that failed).
    void RequestFailed(const std::string& what, std::exception_ptr error,
                       std::function<void(NotesWebview&)> retry);
    void StopIndicator() const;
    void CloseViews();

    std::string _noteZipUrl;
    std::string wwwNoteDirectoryPath;
    engine::Ref<platform::WebView> _notesWebview;
    engine::Ref<platform::WebView> reviewNoteWebview;
    std::shared_ptr<NotesModel> _notesData;
    engine::rx::Subscription _noteRefreshDisposed;
    engine::Rect _webviewReferenceTransform{};
    bool _isShowImmediatly{false};
    bool _isAskVoxa{true};
    engine::Ref<WebviewController> _webViewController;
    engine::Rect _webViewTransform{};
    std::string _userId;
    std::string _url;
    // Counts the pages opened, so an answer for an earlier one is recognised.
    uint64_t _page{0};
    // Set while this component raises the close event itself, so its own handler starts no refresh.
    bool _closing{false};
    engine::rx::EventToken _showToken{};
    engine::rx::EventToken _closedToken{};
};
