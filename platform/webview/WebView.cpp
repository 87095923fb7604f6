/*
 * Turns navigation requests into a committed page, a message to the application, or an error
 * event. Load, page navigations, redirects, reload and going back meet in Navigate, which picks a
 * route by scheme and by who asked. Routes that need no network queue their outcome through Later,
 * while Fetch reports from the HTTP callback. Successful loads end in Commit, which replaces the
 * page state before raising its event; Fail raises an event and leaves the current page in place.
 * At most one HTTP request is current, held in _request, and callbacks from others are ignored.
 */
#include "platform/webview/WebView.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Lifetime.h"
#include "engine/ui/RectTransform.h"
#include "platform/files/File.h"
#include "platform/http/HttpRequest.h"
#include "platform/webview/HtmlTitle.h"
#include "platform/webview/Uri.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

namespace platform {

namespace {

// Whether something asked for file pages reaching other origins in this run.
struct FileAccessRequest {
    bool requested{false};
};

std::string Lower(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether the path lies inside the folder once both are resolved ("..", links).
bool Inside(const std::string& path, const std::string& root)
{
    std::error_code error;
    // weakly_canonical also accepts a path whose last parts do not exist, so a missing file still
    // gets a proper answer here and fails later, at reading.
    const auto base = std::filesystem::weakly_canonical(root, error);
    if (error || base.empty())
        return false;
    const auto target = std::filesystem::weakly_canonical(path, error);
    if (error)
        return false;
    auto b = base.begin();
    auto t = target.begin();
    // Compares whole path components, not text: with root /data/pages, /data/pages/a.html passes
    // but /data/pages2/a.html does not. A root ending in a separator can yield an empty last
    // component, which ends the loop instead of failing the match.
    for (; b != base.end() && !b->empty(); ++b, ++t)
        if (t == target.end() || *t != *b)
            return false;
    // Something must remain after the root's components, so the folder itself does not count as
    // inside.
    return t != target.end();
}

} // namespace

engine::Rect WebView::Frame() const
{
    if (!_followsReference)
        return _frame;
    // The reference may be gone although following is still switched on; the fixed frame then
    // applies again.
    engine::RectTransform* rect = _referenceRect.Get();
    if (!rect)
        return _frame;
    const auto c = rect->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites: (10, 20) and (110, 70) give x 10, y 20, width 100,
    // height 50.
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

void WebView::SetReferenceRect(engine::RectTransform* rect)
{
    _referenceRect = engine::Ref<engine::RectTransform>(rect);
    _followsReference = rect != nullptr;
}

bool WebView::FollowsReferenceRect() const
{
    return _followsReference && _referenceRect.Get();
}

void WebView::SetFileRoot(std::string folder)
{
    _fileRoot = std::move(folder);
}

bool WebView::RequestClose()
{
    bool mayClose = false;
    // A handler may destroy this view, so after the event only the local flag and this reference
    // are used, not members.
    engine::Ref<WebView> self(this);
    OnCloseRequested.Raise(*this, mayClose);
    if (mayClose)
        if (WebView* view = self.Get(); view && !view->gameObject()->isPendingDestroy())
            engine::DestroyImmediate(view->gameObject());
    return mayClose;
}

void WebView::SetCallbackScheme(std::string scheme)
{
    // Navigate compares this with Uri::Scheme, which answers in lower case.
    _callbackScheme = Lower(std::move(scheme));
}

void WebView::SetAllowFileAccessFromFileURLs(bool allow)
{
    // File pages reaching any origin would let a downloaded page read other files and sites.
    engine::Engine* e = engine::Engine::Current();
    if (!allow || !e)
        return;
    // The exchange returns the old flag, so the warning appears only on the first request under an
    // engine.
    if (!std::exchange(e->Extension<FileAccessRequest>().requested, true))
        engine::Debug::LogWarning("Web view: pages from local files are not given access to other origins");
}

bool WebView::FileAccessFromFileURLsRequested()
{
    engine::Engine* e = engine::Engine::Current();
    return e && e->Extension<FileAccessRequest>().requested;
}

void WebView::Later(std::function<void(WebView&)> work)
{
    // The queued work holds a reference rather than a bare pointer, so it is skipped once the view
    // is gone. Without a current engine the work is dropped and its callbacks do not run.
    engine::Ref<WebView> self(this);
    engine::Engine* e = engine::Engine::Current();
    if (!e)
        return;
    e->Post([self, work = std::move(work)] {
        if (WebView* view = self.Get())
            work(*view);
    });
}

void WebView::Load(const std::string& url)
{
    Navigate(url, Origin::App, 0, true);
}

void WebView::InjectNavigation(const std::string& url)
{
    Navigate(url, Origin::Page, 0, true);
}

void WebView::InjectPageLoaded(int statusCode, const std::string& url)
{
    Later([statusCode, url](WebView& view) { view.OnPageLoaded.Raise(view, statusCode, url); });
}

void WebView::Navigate(const std::string& url, Origin origin, int redirects, bool pushHistory)
{
    const std::string scheme = Uri::Scheme(url);
    // Checked before CancelRequest, so a callback navigation leaves a running load alone. An empty
    // callback scheme matches nothing.
    if (!scheme.empty() && scheme == _callbackScheme) {
        // The page stays as it is; the application gets the navigation instead.
        auto message = WebViewMessage::Parse(url);
        if (!message) {
            Later([](WebView& view) { view.Fail(0, "Malformed callback navigation"); });
            return;
        }
        Later([m = std::move(*message)](WebView& view) { view.OnMessageReceived.Raise(view, m); });
        return;
    }
    // From here the navigation replaces the current request, even if it is refused below.
    CancelRequest();
    if (scheme == "http" || scheme == "https") {
        Fetch(url, redirects, pushHistory);
    } else if (scheme == "file" && origin == Origin::App) {
        std::string path{std::string_view(url).substr(std::string_view("file://").size())};
        // The query and fragment are cut before decoding, so an escaped "#" stays part of the
        // name: /p/a%23b.html?x=1 becomes /p/a#b.html.
        path = Uri::Decode(path.substr(0, path.find_first_of("?#")));
        if (_fileRoot.empty() || !Inside(path, _fileRoot)) {
            Later([](WebView& view) { view.Fail(0, "Local file outside the page's folder"); });
            return;
        }
        auto text = File::ReadAllText(path);
        Later([url, text = std::move(text), pushHistory](WebView& view) {
            if (!text)
                view.Fail(404, "The file cannot be read");
            else
                view.Commit(url, *text, 200, pushHistory);
        });
    } else if (url == "about:blank") {
        Later([url, pushHistory](WebView& view) { view.Commit(url, "", 200, pushHistory); });
    } else {
        // Web pages and redirects may not open local files; other schemes have no handler here.
        Later([](WebView& view) { view.Fail(0, "Navigation refused"); });
    }
}

void WebView::Fetch(const std::string& url, int redirects, bool pushHistory)
{
    std::shared_ptr<http::HttpRequest> request;
    try {
        request = http::HttpRequest::Create(url);
    } catch (const std::exception&) {
        Later([](WebView& view) { view.Fail(0, "Invalid address"); });
        return;
    }
    // Redirects come back as plain answers, so each hop passes through Navigate and its scheme
    // rules; a redirect to the callback scheme thus becomes a message.
    request->SetFollowRedirects(false);
    engine::Ref<WebView> self(this);
    request->SetCallback(
        [self, url, redirects, pushHistory](http::HttpRequest& done, http::HttpResponse* response) {
            if (!done.IsDone())
                return;
            WebView* view = self.Get();
            // A request that was cancelled or replaced no longer matches _request, and its late
            // callback must not touch the page.
            if (!view || view->_request.get() != &done)
                return;
            // Empties _request before any event, so handlers see loading as over and can start a
            // new load, while the local pointer keeps this request alive until the callback
            // returns.
            auto keep = std::move(view->_request);
            if (done.state() != http::HttpRequestState::Finished || !response) {
                view->Fail(0, done.state() == http::HttpRequestState::Aborted ? "Load aborted"
                                                                              : "The page cannot be reached");
                return;
            }
            const int status = response->statusCode();
            auto location = response->GetFirstHeaderValue("Location");
            if (status >= 300 && status < 400 && location) {
                // The first fetch counts 0, so ten redirects are followed and the eleventh fails.
                if (redirects >= kMaxRedirects) {
                    view->Fail(status, "Too many redirects");
                    return;
                }
                view->Navigate(Uri::Resolve(url, *location), Origin::Redirect, redirects + 1, pushHistory);
                return;
            }
            // Any other status is committed as a page, including 404 or a 3xx without Location;
            // handlers tell them apart by the status.
            view->Commit(url, response->bodyText(), status, pushHistory);
        });
    // Set before Send because the callback only accepts the request stored here.
    _request = request;
    try {
        request->Send();
    } catch (const std::exception&) {
        _request.reset();
        Later([](WebView& view) { view.Fail(0, "Invalid address"); });
    }
}

void WebView::Commit(const std::string& url, std::string html, int status, bool pushHistory)
{
    _url = url;
    _html = std::move(html);
    _status = status;
    _title = HtmlTitle::Find(_html);
    _bridge = PageBridge::Find(_html);
    if (pushHistory) {
        // Drops entries ahead of the current one: with A, B, C and index 1, loading D leaves A, B,
        // D and index 2. The initial index -1 resizes to 0.
        _history.resize(static_cast<size_t>(_historyIndex + 1));
        _history.push_back(url);
        _historyIndex = static_cast<int>(_history.size()) - 1;
    }
    // Raised last, so handlers read the new page's state.
    OnPageLoaded.Raise(*this, status, url);
}

void WebView::Fail(int status, const std::string& reason)
{
    OnPageErrorReceived.Raise(*this, status, reason);
}

void WebView::LoadHTMLString(std::string html, std::string baseUrl)
{
    CancelRequest();
    Later([html = std::move(html), baseUrl = std::move(baseUrl)](WebView& view) {
        view.Commit(baseUrl.empty() ? "about:blank" : baseUrl, html, 200, true);
    });
}

void WebView::Reload()
{
    if (!_url.empty())
        Navigate(_url, Origin::App, 0, false);
}

void WebView::GoBack()
{
    if (!CanGoBack())
        return;
    // Moved here because a navigation without pushHistory leaves the index untouched in Commit.
    --_historyIndex;
    Navigate(_history[static_cast<size_t>(_historyIndex)], Origin::App, 0, false);
}

void WebView::Show(bool fade, Edge edge, float duration, std::function<void()> done)
{
    _shown = true;
    _shownAt = std::chrono::steady_clock::now();
    _visibility.push_back({true, fade, edge, duration});
    // The callback is queued for the next turn and does not wait for the duration.
    if (done)
        Later([done = std::move(done)](WebView&) { done(); });
}

void WebView::Hide(bool fade, Edge edge, float duration, std::function<void()> done)
{
    _shown = false;
    _visibility.push_back({false, fade, edge, duration});
    if (done)
        Later([done = std::move(done)](WebView&) { done(); });
}

void WebView::EvaluateJavaScript(std::string script, std::function<void(const ScriptResult&)> done)
{
    _scripts.push_back(script);
    // Without a script handler or a declared bridge this default stands: code "0" with empty data.
    ScriptResult result;
    if (_scriptHandler) {
        result = _scriptHandler(_url, script);
    } else if (_bridge) {
        auto answer = _bridge->Evaluate(script);
        result = {std::move(answer.resultCode), std::move(answer.data)};
    }
    // Several calls can be pending at once; an index stays valid when the vector grows, where a
    // pointer or reference would not.
    const size_t index = _calls.size();
    _calls.push_back({script, std::nullopt});
    Later([index, result = std::move(result), done = std::move(done)](WebView& view) {
        // Stored before the callback runs, so the callback already finds its result in Calls().
        view._calls[index].result = result;
        if (done)
            done(result);
    });
}

void WebView::CancelRequest()
{
    // Emptying _request before Release means that a callback triggered by the release finds no
    // match and reports nothing.
    if (auto request = std::move(_request))
        request->Release();
}

void WebView::OnDestroy()
{
    CancelRequest();
}

} // namespace platform
