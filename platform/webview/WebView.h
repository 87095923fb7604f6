#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rx/Event.h"
#include "engine/ui/Rect.h"
#include "platform/webview/WebViewMessage.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    engine::Rect Frame() const { return _frame; }

    // Navigates the top frame: http(s) is fetched, file:// read from disk, the callback scheme
    // becomes a message; anything else fails with OnPageErrorReceived.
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
    const std::vector<VisibilityChange>& VisibilityChanges() const { return _visibility; }

    // Requests never use a cache in this stand-in; the clears are counted.
    void CleanCache() { ++_cacheClears; }
    int CacheClearCount() const { return _cacheClears; }

    // Exactly one result per call, on the main loop in a later frame.
    void EvaluateJavaScript(std::string script, std::function<void(const ScriptResult&)> done = {});
    void SetScriptHandler(ScriptHandler handler) { _scriptHandler = std::move(handler); }
    const std::vector<std::string>& EvaluatedScripts() const { return _scripts; }

    // The page shown: its address, its text and its HTTP status (200 for files and strings).
    const std::string& Url() const { return _url; }
    const std::string& Html() const { return _html; }
    int StatusCode() const { return _status; }
    bool IsLoading() const { return static_cast<bool>(_request); }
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
    bool _shown{false};
    std::vector<VisibilityChange> _visibility;
    int _cacheClears{0};
    std::vector<std::string> _scripts;
    ScriptHandler _scriptHandler;
    std::string _url;
    std::string _html;
    int _status{0};
    std::vector<std::string> _history;
    int _historyIndex{-1};
    std::shared_ptr<http::HttpRequest> _request;
};

} // namespace platform
