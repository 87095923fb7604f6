#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rx/Event.h"
#include "engine/ui/Rect.h"
#include "platform/webview/PageBridge.h"
#include "platform/webview/WebViewMessage.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
}

namespace platform::http {
class HttpRequest;
}

namespace platform {

// The embedded web view stand-in. It really loads what it is given: http(s) pages through the
// HTTP client (following redirects itself, up to kMaxRedirects), local files and HTML strings,
// and keeps a history. A top-frame navigation to its callback scheme is not loaded: it becomes a
// WebViewMessage delivered on the main loop. Nothing is drawn and page scripts never run:
// EvaluateJavaScript hands the text to a script handler (tests install one) and reports its
// result code later on the main loop. Show/hide, frames, cache clears and scripts are recorded.
// Events and results stop with the component: a destroyed view delivers nothing.
//
// Local pages: a view loads file:// pages only below the folder given with SetFileRoot (its
// page package); without one, and for anything outside it, the load fails. A page may declare
// its bridge (PageBridge); without a script handler the view then answers calls as the declared
// page would.
class WebView : public engine::Component {
public:
    enum class Edge { None, Top, Left, Bottom, Right };
    // resultCode "0": the call ran and data holds its value; any other code is a failure.
    struct ScriptResult {
        std::string resultCode{"0"};
        std::string data{};
    };
    struct VisibilityChange {
        bool shown{false};
        bool fade{false};
        Edge edge{Edge::None};
        float duration{0};
    };
    using ScriptHandler = std::function<ScriptResult(const std::string& pageUrl, const std::string& script)>;

    static constexpr int kMaxRedirects = 10;

    // The scheme whose navigations become messages ("voxla" for "voxla://auth/callback").
    void SetCallbackScheme(std::string scheme);
    const std::string& CallbackScheme() const { return _callbackScheme; }

    void SetFrame(engine::Rect frame) { _frame = frame; }
    // The fixed frame, or the screen area of the reference rectangle while it follows one.
    engine::Rect Frame() const;
    // The view's frame follows the rectangle's screen area from now on (none: back to the fixed
    // frame).
    void SetReferenceRect(engine::RectTransform* rect);
    bool FollowsReferenceRect() const;

    // Back and forward swipe gestures and overscroll bounce: recorded, none until set.
    void SetSwipeNavigation(bool allowed) { _swipeNavigation = allowed; }
    std::optional<bool> SwipeNavigation() const { return _swipeNavigation; }
    void SetOverscrollBounce(bool enabled) { _overscrollBounce = enabled; }
    std::optional<bool> OverscrollBounce() const { return _overscrollBounce; }

    // The folder whose files this view may load as pages (its page package); empty: none.
    void SetFileRoot(std::string folder);
    const std::string& FileRoot() const { return _fileRoot; }

    // Navigates the top frame: http(s) is fetched, file:// read from disk below the file root, the
    // callback scheme becomes a message; anything else fails with OnPageErrorReceived.
    void Load(const std::string& url);
    // Shows the text as the page, with baseUrl as its address.
    void LoadHTMLString(std::string html, std::string baseUrl);
    void Reload();
    bool CanGoBack() const { return _historyIndex > 0; }
    void GoBack();

    void Show(bool fade = false, Edge edge = Edge::None, float duration = 0.4f,
              std::function<void()> done = {});
    void Hide(bool fade = false, Edge edge = Edge::None, float duration = 0.4f,
              std::function<void()> done = {});
    bool IsShown() const { return _shown; }
    // When the view was last shown: the view shown last is on top.
    std::chrono::steady_clock::time_point ShownAt() const { return _shownAt; }
    const std::vector<VisibilityChange>& VisibilityChanges() const { return _visibility; }

    // Requests never use a cache in this stand-in; the clears are counted.
    void CleanCache() { ++_cacheClears; }
    int CacheClearCount() const { return _cacheClears; }

    // Exactly one result per call, on the main loop in a later frame.
    void EvaluateJavaScript(std::string script, std::function<void(const ScriptResult&)> done = {});
    void SetScriptHandler(ScriptHandler handler) { _scriptHandler = std::move(handler); }
    const std::vector<std::string>& EvaluatedScripts() const { return _scripts; }
    // Each evaluated script with its result once answered, in order.
    struct Call {
        std::string script;
        std::optional<ScriptResult> result;
    };
    const std::vector<Call>& Calls() const { return _calls; }

    // The page shown: its address, its text and its HTTP status (200 for files and strings).
    const std::string& Url() const { return _url; }
    const std::string& Html() const { return _html; }
    int StatusCode() const { return _status; }
    bool IsLoading() const { return static_cast<bool>(_request); }
    // The shown page's title and its bridge declaration (none when it has none).
    const std::string& Title() const { return _title; }
    const std::optional<PageBridge>& Bridge() const { return _bridge; }
    const std::vector<std::string>& History() const { return _history; }

    // Pages loaded from local files never reach other origins or files here. Asking for it is
    // recorded (and logged once) but refused.
    static void SetAllowFileAccessFromFileURLs(bool allow);
    static bool FileAccessFromFileURLsRequested();
    static constexpr bool FilePagesMayReachAnyOrigin() { return false; }

    // Raised on the main loop; the view is alive while they run.
    engine::rx::Event<WebView&, const WebViewMessage&> OnMessageReceived;
    engine::rx::Event<WebView&, int, const std::string&> OnPageLoaded;        // status, url
    engine::rx::Event<WebView&, int, const std::string&> OnPageErrorReceived; // status or 0, reason
    // The system back action asks whether the view may close: a handler that lets it sets the
    // flag (and may destroy the view itself). Raised at once, not later.
    engine::rx::Event<WebView&, bool&> OnCloseRequested;

    // The system back action: true when a handler let the view close. A view that may close and
    // still exists afterwards is destroyed with its object.
    bool RequestClose();

    // Test hooks: the page navigates its top frame (a link, a form, a script), or reports a load.
    void InjectNavigation(const std::string& url);
    void InjectPageLoaded(int statusCode, const std::string& url);

protected:
    void OnDestroy() override;

private:
    enum class Origin { App, Page, Redirect };
    void Navigate(const std::string& url, Origin origin, int redirects, bool pushHistory);
    void Fetch(const std::string& url, int redirects, bool pushHistory);
    void Commit(const std::string& url, std::string html, int status, bool pushHistory);
    void Fail(int status, const std::string& reason);
    void CancelRequest();
    // Runs the work on the main loop in the next frame, unless the view is gone by then.
    void Later(std::function<void(WebView&)> work);

    std::string _callbackScheme{"voxla"};
    engine::Rect _frame{};
    engine::Ref<engine::RectTransform> _referenceRect;
    bool _followsReference{false};
    std::optional<bool> _swipeNavigation;
    std::optional<bool> _overscrollBounce;
    std::string _fileRoot;
    bool _shown{false};
    std::chrono::steady_clock::time_point _shownAt{};
    std::vector<VisibilityChange> _visibility;
    int _cacheClears{0};
    std::vector<std::string> _scripts;
    std::vector<Call> _calls;
    ScriptHandler _scriptHandler;
    std::string _url;
    std::string _html;
    std::string _title;
    std::optional<PageBridge> _bridge;
    int _status{0};
    std::vector<std::string> _history;
    int _historyIndex{-1};
    std::shared_ptr<http::HttpRequest> _request;
};

} // namespace platform
