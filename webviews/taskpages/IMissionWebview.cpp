/*
 * Turns a task URL into a page URL that may be opened, shows that page in a web view of its own,
 * and carries script calls to it and messages back from it. The Construct that takes a URL has to
 * come first: it creates the view, and handlers for messages or further page loads attach to
 * nothing without one. Scripts go out through CallPage, and a start step waits for result code "0"
 * before the next one runs. View and script callbacks hold a Ref to the controller and test it,
 * since they may run after it is gone. Closing drops the event connections before the view and
 * removes the controller last.
 */
#include "webviews/taskpages/IMissionWebview.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "foundation/web/WebError.h"
#include "model/CoreGameModel.h"
#include "model/records/TaskItemModel.h"
#include "model/records/UserProfile.h"
#include "platform/intents/ShareSheet.h"
#include "platform/webview/Uri.h"
#include "services/localization/LocalizationManager.h"
#include "services/session/PersistentService.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

std::string LowerScheme(const std::string& url)
{
    const auto colon = url.find(':');
    // A colon at position 0 is ruled out here because front() below needs at least one character.
    if (colon == std::string::npos || colon == 0)
        return {};
    std::string scheme = url.substr(0, colon);
    // The character functions are undefined for negative values, which a plain char can hold for
    // non-ASCII bytes, hence the casts to unsigned char.
    const bool valid = std::isalpha(static_cast<unsigned char>(scheme.front())) &&
                       std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                           return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                       });
    if (!valid)
        return {};
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

// A local path as a file URL: what is not plainly a path character is percent-encoded.
std::string FileUrl(const std::string& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            // The high four bits come first, then the low four: a space (0x20) becomes "%20". A
            // "%" in the path becomes "%25", so decoding the URL gives the same path back.
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

std::string WithoutQuery(const std::string& url)
{
    // With neither "?" nor "#" the search gives npos, and substr then returns the whole URL.
    return url.substr(0, url.find_first_of("?#"));
}

// "http://127.0.0.1:8080/...", "http://localhost/...", "http://[::1]/...": a page this device serves.
bool IsLoopbackHttp(const std::string& url)
{
    const auto start = url.find("://");
    if (start == std::string::npos)
        return false;
    std::string authority = url.substr(start + 3, url.find_first_of("/?#", start + 3) - start - 3);
    if (authority.find('@') != std::string::npos)
        return false;
    std::string host = authority;
    // An IPv6 host contains colons itself, so it is cut after its closing bracket. If the bracket
    // is missing, npos + 1 is 0, the host becomes empty and the loop below refuses it.
    if (host.starts_with("[")) {
        host = host.substr(0, host.find(']') + 1);
    } else if (const auto colon = host.find(':'); colon != std::string::npos) {
        host.resize(colon);
    }
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (host == "localhost" || host == "[::1]")
        return true;
    // 127.0.0.0/8 in dotted decimal, nothing else.
    int parts = 0;
    size_t at = 0;
    // The bound includes host.size() so that an empty host or a trailing dot still yields one
    // empty part, which is refused: "127.0.0.1." fails on its fifth part.
    while (at <= host.size()) {
        const auto dot = host.find('.', at);
        const std::string part = host.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        // The length and digit tests must stay ahead of std::stoi, which throws on text without
        // digits and on numbers too large for an int.
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c) != 0; }) ||
            std::stoi(part) > 255 || (parts == 0 && part != "127"))
            return false;
        ++parts;
        if (dot == std::string::npos)
            break;
        at = dot + 1;
    }
    // Short forms are refused here: "127.1" passes the part tests but has only two parts.
    return parts == 4;
}

// A packaged page: a file below the data folder's "Web" folder, links and ".." resolved first.
bool InsidePagePackages(const std::string& path)
{
    // The session's data path takes precedence; the application's own is used without a session or
    // when the session's path is empty.
    auto* session = PersistentService::Instance();
    std::string data = session ? session->PersistentDataPath() : std::string();
    if (data.empty())
        data = engine::Application::persistentDataPath();
    std::error_code error;
    // weakly_canonical resolves the part of a path that exists and normalizes the rest, so a
    // missing file is not an error at this point.
    const auto root = std::filesystem::weakly_canonical(std::filesystem::path(data) / "Web", error);
    // The second call runs only if the first succeeded, because it would overwrite the error of
    // the first.
    const auto file = error ? std::filesystem::path{} : std::filesystem::weakly_canonical(path, error);
    if (error || root.empty())
        return false;
    // Compares path elements rather than text. With root "/d/Web", the file "/d/Web/a/i.html"
    // gives "a/i.html" and is inside. "/d/Website/i.html" gives "../Website/i.html" and is
    // refused, though its text starts with the root's. The root itself gives "." and is refused
    // too.
    const auto inside = file.lexically_relative(root).lexically_normal();
    return !inside.empty() && inside.has_filename() && *inside.begin() != ".." && inside != ".";
}

} // namespace

std::optional<std::string> IMissionWebview::PageUrlFor(const std::string& taskUrl)
{
    // An empty scheme also covers plain local paths, which are told apart below by their leading
    // slash.
    const std::string scheme = LowerScheme(taskUrl);
    if (scheme == "https")
        return taskUrl;
    if (scheme == "http")
        return IsLoopbackHttp(taskUrl) ? std::optional<std::string>(taskUrl) : std::nullopt;
    std::string path;
    if (scheme == "file" && taskUrl.starts_with("file:///"))
        path = platform::Uri::Decode(WithoutQuery(taskUrl.substr(7)));
    else if (scheme.empty() && taskUrl.starts_with("/"))
        path = taskUrl;
    else
        return std::nullopt;
    if (!InsidePagePackages(path))
        return std::nullopt;
    // A file URL is returned unchanged, so the page still gets its query. A local path is encoded
    // whole: a "?" in it belongs to the file name and becomes "%3F".
    return scheme == "file" ? taskUrl : FileUrl(taskUrl);
}

std::optional<std::string> IMissionWebview::LanguageCall(const std::string& code)
{
    // all_of is true for an empty string, so emptiness needs its own test.
    const bool plain = !code.empty() && std::all_of(code.begin(), code.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-';
    });
    if (!plain)
        return std::nullopt;
    // The code is written between single quotes in a script, which is why a quote or backslash
    // must never get this far. "en-US" gives setLang('en-US'); "en_US" gives no call.
    return "window.I18n.setLang('" + code + "')";
}

void IMissionWebview::Construct()
{
    // Cleared first so that without a session, or without a user profile, no task or user of an
    // earlier set-up remains.
    _taskData.reset();
    _userId.clear();
    if (auto* session = PersistentService::Instance()) {
        _taskData = Missions()->OpenedTask();
        if (const auto& core = session->GetCoreGameModel(); core && core->GetUserProfile())
            _userId = core->GetUserProfile()->EscapeUserId();
        session->StopLoadingIndicator();
    }
    // A page reopened from a note works on the note's task, even when a task is current.
    _taskId = _noteId != 0 ? _noteId : (_taskData ? _taskData->TaskId : 0);
}

bool IMissionWebview::Construct(const std::string& taskUrl, engine::RectTransform* webViewTransform,
                                const std::string& activationCode)
{
    // Runs before the URL is checked, so the loading indicator also stops when the page is
    // refused.
    Construct();
    auto pageUrl = PageUrlFor(taskUrl);
    if (!pageUrl) {
        const auto scheme = LowerScheme(taskUrl);
        engine::Debug::LogError(
            "E38010001: A task page must be an https page, a page of this device or a packaged page; not "
            "opened (scheme " +
                (scheme.empty() ? std::string("none") : scheme) + ")",
            this);
        // After this the controller no longer exists: neither this function nor its caller may
        // touch a member once false is returned.
        engine::DestroyImmediate(this);
        return false;
    }
    _pageUrl = *pageUrl;
    _packageFolder.clear();
    if (_pageUrl.starts_with("file://")) {
        const std::string path = platform::Uri::Decode(WithoutQuery(_pageUrl.substr(7)));
        _packageFolder = path.substr(0, path.rfind('/'));
    }

    auto* object = engine::GameObject::Create(kObjectName);
    auto* view = object->AddComponent<platform::WebView>();
    _webView = engine::Ref<platform::WebView>(view);
    view->SetFileRoot(_packageFolder);
    view->CleanCache();
    view->SetReferenceRect(webViewTransform);
    view->SetSwipeNavigation(true);
    view->SetOverscrollBounce(false);
    view->Load(_pageUrl);
    view->Show(false, platform::WebView::Edge::None, 0);

    engine::Ref<IMissionWebview> self(this);
    _viewEvents.push_back(view->OnCloseRequested.Connect([self](platform::WebView&, bool& mayClose) {
        if (auto* controller = self.Get())
            controller->OnCloseRequested(mayClose);
    }));
    if (auto* session = PersistentService::Instance())
        session->OnWebviewShow.Raise();
    // The activation code is captured by value because it is needed again after every load, long
    // after the caller's string may be gone.
    _viewEvents.push_back(
        view->OnPageLoaded.Connect([self, activationCode](platform::WebView&, int, const std::string&) {
            if (auto* controller = self.Get())
                controller->OnPageLoadedBase(activationCode);
        }));
    return true;
}

void IMissionWebview::SubscribeMessages()
{
    // Without a view nothing is connected, so this belongs after a successful Construct with a
    // URL. Each call adds another connection; calling it twice would handle a message twice.
    auto* view = _webView.Get();
    if (!view)
        return;
    engine::Ref<IMissionWebview> self(this);
    _viewEvents.push_back(
        view->OnMessageReceived.Connect([self](platform::WebView& v, const platform::WebViewMessage& m) {
            if (auto* controller = self.Get())
                controller->ReceiveMessage(v, m);
        }));
}

void IMissionWebview::SubscribePageLoaded(std::function<void()> handler)
{
    auto* view = _webView.Get();
    if (!view)
        return;
    engine::Ref<IMissionWebview> self(this);
    _viewEvents.push_back(
        view->OnPageLoaded.Connect([self, handler](platform::WebView&, int, const std::string&) {
            // The handler runs only while the controller lives, so it may capture the controller's
            // this pointer.
            if (self.Get())
                handler();
        }));
}

void IMissionWebview::OnMessageReceived(platform::WebView&, const PageMessage&) {}

bool IMissionWebview::ShowsOwnPage(const platform::WebView& view) const
{
    // The address is read anew for each message, since the view may have navigated since the page
    // was opened.
    const std::string& shown = view.Url();
    if (!_packageFolder.empty()) {
        if (!shown.starts_with("file://"))
            return false;
        // Decoding comes first so that an encoded ".." is seen as well. With the folder
        // "/d/Web/a", "/d/Web/a/p2.html" passes; the added slash keeps out "/d/Web/ab/x.html", and
        // the search for "/../" keeps out "/d/Web/a/../b/x.html".
        const std::string path = platform::Uri::Decode(WithoutQuery(shown.substr(7)));
        return path.starts_with(_packageFolder + "/") && path.find("/../") == std::string::npos;
    }
    // A web page may change its own query or fragment and still be heard; another path on the same
    // host is not.
    return WithoutQuery(shown) == WithoutQuery(_pageUrl);
}

void IMissionWebview::ReceiveMessage(platform::WebView& view, const platform::WebViewMessage& message)
{
    engine::Debug::Log("Path value: " + message.Path, this);
    if (!ShowsOwnPage(view)) {
        engine::Debug::LogWarning(
            "Page message dropped: " + message.Path + " comes from a page this task did not open", this);
        return;
    }
    PageMessage received{message.Path, std::nullopt};
    // A missing argument stays nullopt while an empty one becomes an empty string, so the handlers
    // can tell the two apart. Only the size of the data is logged.
    if (auto data = message.Args.find("data"); data != message.Args.end()) {
        received.data = data->second;
        engine::Debug::Log("Data value: " + std::to_string(data->second.size()) + " bytes", this);
    }
    OnMessageReceived(view, received);
}

bool IMissionWebview::DataAccepted(const PageMessage& message)
{
    // True does not promise an object: for absent or empty data the caller has to decide what that
    // means.
    if (!message.data || message.data->empty())
        return true;
    const size_t bytes = message.data->size();
    const bool tooLarge = bytes > kMaxDataBytes;
    // The size is tested first, so oversized text is never parsed. With exceptions switched off,
    // malformed text parses to a discarded value, which is not an object; it is refused just as
    // "[1]" is.
    if (!tooLarge && nlohmann::json::parse(*message.data, nullptr, false).is_object())
        return true;
    const std::string reason = tooLarge ? "too large" : "not a JSON object";
    if (tooLarge)
        engine::Debug::LogError("Page message refused: " + message.path + " carries " +
                                    std::to_string(bytes) + " bytes of data, more than the " +
                                    std::to_string(kMaxDataBytes) + " a message may carry; nothing is saved",
                                this);
    else
        engine::Debug::LogWarning("Page message dropped: " + message.path + " carries " +
                                      std::to_string(bytes) + " bytes of data that are not one JSON object",
                                  this);
    // The refusal is built as JSON because dump() quotes and escapes the path, which comes from
    // the page, before it becomes part of a script.
    const nlohmann::json refusal{
        {"path", message.path}, {"reason", reason}, {"bytes", bytes}, {"limit", kMaxDataBytes}};
    engine::Ref<IMissionWebview> self(this);
    CallPage("window.Kivra.MessageRefused(" + refusal.dump() + ")",
             [self](const platform::WebView::ScriptResult& result) {
                 if (result.resultCode != "0" && self.Get())
                     engine::Debug::LogWarning("The page was not told of its refused message: " + result.data,
                                               self.Get());
             });
    return false;
}

std::optional<nlohmann::json> IMissionWebview::DataObject(const PageMessage& message)
{
    if (!message.data || message.data->empty() || !DataAccepted(message))
        return std::nullopt;
    // DataAccepted has already parsed this text successfully, so the throwing form of parse cannot
    // fail on its syntax.
    return nlohmann::json::parse(*message.data);
}

void IMissionWebview::OnPageLoadedBase(const std::string& activationCode)
{
    // Logs the function name only, up to the first "(", because the arguments may carry user data.
    // Code without a parenthesis is logged whole.
    engine::Debug::Log("init method: " + activationCode.substr(0, activationCode.find('(')), this);
    if (activationCode.empty())
        return;
    engine::Ref<IMissionWebview> self(this);
    CallPage(activationCode, [self](const platform::WebView::ScriptResult& result) {
        auto* controller = self.Get();
        if (!controller)
            return;
        if (result.resultCode != "0") {
            engine::Debug::Log("Something goes wrong: " + result.data, controller);
            return;
        }
        controller->MakeLanguageCall(result.data);
    });
}

void IMissionWebview::CallPage(const std::string& script,
                               std::function<void(const platform::WebView::ScriptResult&)> done)
{
    // Without a view the script is dropped and done is never called, so no caller may depend on
    // done for cleanup.
    auto* view = _webView.Get();
    if (!view)
        return;
    engine::Ref<IMissionWebview> self(this);
    view->EvaluateJavaScript(script,
                             [self, done = std::move(done)](const platform::WebView::ScriptResult& r) {
                                 if (self.Get() && done)
                                     done(r);
                             });
}

bool IMissionWebview::IsJsonArgument(const std::string& function, const std::string& jsonArgument) const
{
    // The argument goes into the script unquoted, so it must be a complete JSON value by itself.
    // accept() checks the syntax without building a tree.
    if (nlohmann::json::accept(jsonArgument))
        return true;
    engine::Debug::LogError("E38010002: The argument of window.Kivra." + function + " is not JSON (" +
                                std::to_string(jsonArgument.size()) + " bytes); the page is not called",
                            this);
    return false;
}

bool IMissionWebview::CallPageFunction(const std::string& function, const std::string& jsonArgument,
                                       std::function<void(const platform::WebView::ScriptResult&)> done)
{
    if (!IsJsonArgument(function, jsonArgument))
        return false;
    CallPage("window.Kivra." + function + "(" + jsonArgument + ")", std::move(done));
    // True means that the argument was accepted and handed to CallPage, not that the page ran the
    // function; the outcome reaches done.
    return true;
}

void IMissionWebview::MakeLanguageCall(const std::string& activationData)
{
    const std::string code = LocalizationManager::CurrentLanguageCode();
    auto call = LanguageCall(code);
    if (!call) {
        engine::Debug::LogError("E38010003: The language code is not one a page may get; no language call",
                                this);
        return;
    }
    engine::Ref<IMissionWebview> self(this);
    CallPage(*call, [self, activationData](const platform::WebView::ScriptResult& result) {
        auto* controller = self.Get();
        if (!controller)
            return;
        if (result.resultCode == "0")
            engine::Debug::Log("Set language success", controller);
        else
            engine::Debug::Log("Something goes wrong 2: " + activationData, controller);
    });
}

void IMissionWebview::ActivateThenLanguage(const std::string& function, const std::string& jsonArgument)
{
    engine::Ref<IMissionWebview> self(this);
    // If the argument is refused, no callback is registered, so the language call is left out too.
    CallPageFunction(function, jsonArgument, [self](const platform::WebView::ScriptResult& result) {
        auto* controller = self.Get();
        if (!controller)
            return;
        if (result.resultCode != "0") {
            engine::Debug::Log("Something goes wrong: " + result.data, controller);
            return;
        }
        controller->MakeLanguageCall(result.data);
    });
}

void IMissionWebview::LanguageThenActivate(const std::string& function, const std::string& jsonArgument)
{
    // Checked before the language call, although CallPageFunction checks again: otherwise a bad
    // argument would be noticed only after the page had already been changed.
    if (!IsJsonArgument(function, jsonArgument))
        return;
    auto call = LanguageCall(LocalizationManager::CurrentLanguageCode());
    if (!call) {
        engine::Debug::LogError("E38010003: The language code is not one a page may get; no language call",
                                this);
        return;
    }
    engine::Ref<IMissionWebview> self(this);
    // The function name and argument are copied into the callback, which runs after this method
    // has returned.
    CallPage(*call, [self, function, jsonArgument](const platform::WebView::ScriptResult& language) {
        auto* controller = self.Get();
        if (!controller)
            return;
        if (language.resultCode != "0") {
            engine::Debug::Log("Something goes wrong: " + language.data, controller);
            return;
        }
        controller->CallPageFunction(function, jsonArgument,
                                     [self](const platform::WebView::ScriptResult& result) {
                                         if (auto* c = self.Get())
                                             engine::Debug::Log("Activation result: " + result.resultCode, c);
                                     });
    });
}

bool IMissionWebview::IsWebAddress(const std::string& url)
{
    const std::string scheme = LowerScheme(url);
    if (scheme != "http" && scheme != "https")
        return false;
    const size_t host = scheme.size() + 3;
    if (url.compare(scheme.size(), 3, "://") != 0 || url.size() <= host || url[host] == '/')
        return false;
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool IMissionWebview::IsSurveyAddress(const std::string& url)
{
    return IsWebAddress(url) && (LowerScheme(url) == "https" || IsLoopbackHttp(url));
}

std::string IMissionWebview::ShareableText(const std::string& text)
{
    std::string out;
    size_t characters = 0;
    for (size_t i = 0; i < text.size() && characters < kMaxShareCharacters; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Control characters are dropped without being counted, tabs included; line breaks are
        // kept and counted.
        if ((c < 0x20 && c != '\n' && c != '\r') || c == 0x7f)
            continue;
        // A character is counted at its first byte; its continuation bytes follow it.
        if ((c & 0xC0) != 0x80)
            ++characters;
        out += static_cast<char>(c);
        // Copies the rest of a UTF-8 character together with its first byte, so the limit, tested
        // between characters, cannot split one. "é" (C3 A9) adds two bytes and counts as one.
        while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
            out += text[++i];
    }
    return out;
}

void IMissionWebview::Share(const std::string& text)
{
    const std::string shared = ShareableText(text);
    engine::Debug::Log("Share message: " + std::to_string(shared.size()) + " bytes", this);
    if (auto* sheet = platform::ShareSheet::Current())
        sheet->Share(shared);
    else
        engine::Debug::LogWarning("No share sheet to share the message with", this);
}

std::string IMissionWebview::WithAssetProtocol(const std::string& url)
{
    if (!url.starts_with("//"))
        return url;
    auto* session = PersistentService::Instance();
    return (session ? session->AssetProtocol() : std::string("https:")) + url;
}

std::shared_ptr<const model::MissionDataModel> IMissionWebview::Missions() const
{
    // Looked up on each call rather than stored, so a controller without a model of its own
    // follows the session's current one.
    return _missions ? _missions : PersistentService::CurrentMissionData();
}

engine::rx::Observable<std::string> IMissionWebview::GetUserProfileData() const
{
    return Missions()->GetProfile(_userId);
}

engine::rx::Observable<std::string> IMissionWebview::GetMissionDataByTaskId(int64_t taskId) const
{
    return Missions()->GetMissionData(_userId, taskId);
}

void IMissionWebview::ActivateWithProfileAndMissionData(const std::string& function, int64_t missionId)
{
    // The mission data is asked for first, the profile second; both answers are awaited together.
    std::vector<engine::rx::Observable<std::string>> requests{GetMissionDataByTaskId(_taskId),
                                                              GetUserProfileData()};
    Listen<std::vector<std::string>>(
        engine::rx::WhenAll(std::move(requests)),
        [this, function, missionId](const std::vector<std::string>& answers) {
            // The answers are in the order of the requests: 0 is the mission data, 1 the profile.
            // ordered_json keeps the keys in the order they arrived, where plain json would sort
            // them.
            auto missionData = nlohmann::ordered_json::parse(answers[0], nullptr, false);
            auto profile = nlohmann::ordered_json::parse(answers[1], nullptr, false);
            if (!profile.is_object() || !missionData.is_object()) {
                engine::Debug::LogError("E38010004: The profile or mission-data answer is not a JSON object; "
                                        "the page gets no start data",
                                        this);
                return;
            }
            // The keys are written in this order, profile first, although the profile was
            // requested second.
            nlohmann::ordered_json start;
            start["userProfile"] = std::move(profile);
            start["missionData"] = std::move(missionData);
            const std::string text = start.dump();
            engine::Debug::Log("JSON active: " + std::to_string(text.size()) + " bytes", this);
            engine::Debug::Log("Mission Id: " + std::to_string(missionId), this);
            ActivateThenLanguage(function, text);
        },
        [this](std::exception_ptr error) {
            engine::Debug::LogError("E38010005: The page's start data failed: " + FailureText(error), this);
        });
}

std::string IMissionWebview::FailureText(std::exception_ptr error)
{
    // A web error is handled first to give its status, as in "status 404 Not Found", or only
    // "status 404" when it has no text.
    if (auto web = engine::rx::ErrorAs<WebError>(error))
        return "status " + std::to_string(web->StatusCode) +
               (web->ErrorText.empty() ? "" : " " + web->ErrorText);
    // Rethrowing is the way to reach the message inside an exception_ptr. A null pointer may not
    // be rethrown, so it is skipped and ends as "unknown failure", as does anything not derived
    // from std::exception.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown failure";
}

engine::rx::Observable<std::string>
IMissionWebview::PostMissionData(const std::string& json,
                                 const model::MissionDataModel::Headers& headers) const
{
    return Missions()->PostMissionData(_userId, _taskId, json, headers);
}

void IMissionWebview::DestroyView()
{
    // The connections go first, so that destroying the view cannot call back into a controller
    // that is being taken down. A second call finds no connections and no view and does nothing.
    _viewEvents.clear();
    if (auto* view = _webView.Get())
        engine::DestroyImmediate(view->gameObject());
    _webView = {};
}

void IMissionWebview::CloseWebview()
{
    if (_closing)
        return;
    // Set before the signal is raised: a listener that calls CloseWebview again returns at once
    // instead of destroying everything twice.
    _closing = true;
    if (auto* session = PersistentService::Instance())
        session->OnWebViewClosed.Raise();
    DestroyView();
    // Has to be the last statement, as no member may be used after it.
    engine::DestroyImmediate(this);
}

void IMissionWebview::OnCloseRequested(bool& mayClose)
{
    // Written before CloseWebview, which destroys this controller; afterwards only returning is
    // left.
    mayClose = true;
    CloseWebview();
}

// Does not raise OnWebViewClosed; only CloseWebview does that. After CloseWebview the view is
// already gone and nothing remains to be done here.
void IMissionWebview::OnDestroy()
{
    // Replaced by the host's next page: the view goes with its controller.
    DestroyView();
}
