#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Rx.h"
#include "model/missions/MissionDataModel.h"
#include "platform/webview/WebView.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
}
struct TaskItemModel;

// The base of every task-page controller: a component the task-page host attaches to its own
// object. It makes the page's web view (a "TaskWebview" object), shows it, runs the activation
// and language calls after each page load, answers the back action and closes the page.
//
// The page bridge: the controller calls page functions of `window.Kivra` by evaluating scripts
// (result code "0" = ran) and hears the page's messages, navigations to the "voxla" scheme with
// a path and an optional "data" argument. A controller acts on messages only while its view shows
// the page it opened; a "data" that a path reads must be one JSON object of at most kMaxDataBytes
// (absent and empty keep their own meaning). A refused message is answered with the page function
// "window.Kivra.MessageRefused({"path": …, "reason": "too large" or "not a JSON object", "bytes": …,
// "limit": kMaxDataBytes})", so that the page can tell the trainee that nothing was saved.
class IMissionWebview : public engine::Component {
public:
    static constexpr const char* kObjectName = "TaskWebview";
    // A coach note may be long: a megabyte holds any note a trainee types.
    static constexpr size_t kMaxDataBytes = 1024 * 1024;

    // A message of the page: its path and its "data" argument, none when the page sent none.
    struct PageMessage {
        std::string path;
        std::optional<std::string> data;
    };

    // Called by the host once the page URL is ready; missionId is the mission-data id the page
    // works on (0 when opened from a task list).
    virtual void OnInitializeWebview(const std::string& taskUrl, const std::string& activationCode,
                                     engine::RectTransform* webViewTransform, int64_t missionId) = 0;

    // The page's web view; none before Construct and after the page closed.
    platform::WebView* WebView() const { return _webView.Get(); }
    int64_t NoteId() const { return _noteId; }
    void SetNoteId(int64_t id) { _noteId = id; }
    int64_t TaskId() const { return _taskId; }
    const std::string& PageUrl() const { return _pageUrl; }
    // The model the page's requests go through; without one the session's serves.
    void SetMissionData(std::shared_ptr<const model::MissionDataModel> missions)
    {
        _missions = std::move(missions);
    }

    // Closes the page: OnWebViewClosed is raised first, then the view and this controller go.
    void CloseWebview();

    // The page URL a task URL becomes: https as it is, http only to this device (loopback), a
    // local path or file URL as a file URL only inside the data folder's page packages ("Web");
    // none for anything else, which is not opened.
    static std::optional<std::string> PageUrlFor(const std::string& taskUrl);
    // A survey that may be opened: a web address over https, or over http to this device.
    static bool IsSurveyAddress(const std::string& url);
    // The language call for a code of letters, digits and "-"; none for any other code.
    static std::optional<std::string> LanguageCall(const std::string& code);
    // A content URL without a scheme ("//host/path", as the backend sends them) with the session's
    // asset protocol in front; any other URL as it is.
    static std::string WithAssetProtocol(const std::string& url);
    // A request failure as logs may carry it: the status and error text, never the answer body.
    static std::string FailureText(std::exception_ptr error);

protected:
    // The full set-up: task and user, the web view loading and showing the page, the back
    // action, OnWebviewShow, and the activation sequence with activationCode after each load.
    // False when the URL is not one a page may have: nothing shown, indicator off, logged, and
    // this controller removed (the caller returns at once).
    bool Construct(const std::string& taskUrl, engine::RectTransform* webViewTransform,
                   const std::string& activationCode);
    // Only the task and user set-up (and the indicator stopped), for a controller without a page.
    void Construct();

    // The page's messages reach OnMessageReceived from now on, logged and checked.
    void SubscribeMessages();
    virtual void OnMessageReceived(platform::WebView& webView, const PageMessage& message);
    // An extra handler of each finished page load, run after the base's.
    void SubscribePageLoaded(std::function<void()> handler);

    // Evaluates a page-function call; the result comes later, only while this controller and its
    // view live.
    void CallPage(const std::string& script,
                  std::function<void(const platform::WebView::ScriptResult&)> done);
    // "window.Kivra.<name>(<argument>)" with a JSON argument; false (no call, logged) when the
    // argument is not JSON.
    bool CallPageFunction(const std::string& function, const std::string& jsonArgument,
                          std::function<void(const platform::WebView::ScriptResult&)> done);
    // The language call with the current language; on failure "Something goes wrong 2: " with
    // the activation result's data.
    void MakeLanguageCall(const std::string& activationData);
    // The documented two-step start: the call, then on "0" the language call.
    void ActivateThenLanguage(const std::string& function, const std::string& jsonArgument);
    // The survey pages' order: the language call, then on "0" the activation call.
    void LanguageThenActivate(const std::string& function, const std::string& jsonArgument);

    // Whether the data a path reads may be used: absent, empty, or one JSON object of at most
    // kMaxDataBytes; otherwise the message is logged by its path (over the cap as an error), the
    // page is told, and false.
    bool DataAccepted(const PageMessage& message);
    // The data read as a JSON object; none (logged) when it is absent, empty or no object.
    std::optional<nlohmann::json> DataObject(const PageMessage& message);

    // An absolute http or https URL without blanks or control characters.
    static bool IsWebAddress(const std::string& url);
    // Opens the share sheet with the text, at most kMaxShareCharacters characters and without
    // control characters other than line breaks.
    void Share(const std::string& text);
    static std::string ShareableText(const std::string& text);
    static constexpr size_t kMaxShareCharacters = 2000;
    // True from the moment CloseWebview (or the back action) starts.
    bool IsClosing() const { return _closing; }

    // GET "{0}v4/UserProfile/{1}/UserProfile" and "{0}v4/User/{1}/MissionData/{2}".
    engine::rx::Observable<std::string> GetUserProfileData() const;
    engine::rx::Observable<std::string> GetMissionDataByTaskId(int64_t taskId) const;
    // Fetches the task's mission data and then the profile, together, and activates the page with
    // {"userProfile": …, "missionData": …}, then the language call; a failure or an answer that is
    // not a JSON object is logged and the page gets nothing.
    void ActivateWithProfileAndMissionData(const std::string& function, int64_t missionId);

    std::shared_ptr<const model::MissionDataModel> Missions() const;
    // "Authorization" and "Content-Type: application/json".
    model::MissionDataModel::Headers JsonHeaders() const { return Missions()->JsonHeaders(); }
    // The mission-data store request of the page's task, "{0}v3/User/{1}/MissionData?taskId={2}".
    engine::rx::Observable<std::string>
    PostMissionData(const std::string& json, const model::MissionDataModel::Headers& headers) const;

    // Subscribes for this controller's lifetime: no callback after it is gone.
    template <class T>
    engine::rx::Subscription Listen(const engine::rx::Observable<T>& stream,
                                    std::function<void(const T&)> onNext,
                                    std::function<void(std::exception_ptr)> onError)
    {
        return stream.SubscribeUntilDestroy(this, std::move(onNext), std::move(onError));
    }

    void OnDestroy() override;

    std::shared_ptr<TaskItemModel> _taskData;
    std::string _userId;
    int64_t _noteId{0};
    int64_t _taskId{0};

private:
    // Whether the argument may be written into a call (JSON); logged when not.
    bool IsJsonArgument(const std::string& function, const std::string& jsonArgument) const;
    void OnPageLoadedBase(const std::string& activationCode);
    void ReceiveMessage(platform::WebView& view, const platform::WebViewMessage& message);
    bool ShowsOwnPage(const platform::WebView& view) const;
    // Back action: closes like CloseWebview and lets the view go.
    void OnCloseRequested(bool& mayClose);
    void DestroyView();

    std::shared_ptr<const model::MissionDataModel> _missions;
    engine::Ref<platform::WebView> _webView;
    std::string _pageUrl;
    std::string _packageFolder;
    bool _closing{false};
    std::vector<engine::Connection> _viewEvents;
};
