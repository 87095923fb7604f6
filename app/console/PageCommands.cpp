/*
 * Lists the app's web views and lets the console act on the one in front. Views() supplies a
 * sorted list on which both the listing and TopmostShown() rest, and sending a message or closing
 * a page goes to that topmost view. Run() returns an error text, empty on success, and checks the
 * arguments before it looks for a page. A message is delivered as a navigation to the view's
 * callback scheme, after which the caller's settle function runs.
 */
#include "app/console/PageCommands.h"

#include "app/console/ConsoleCommand.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "platform/webview/Uri.h"
#include "platform/webview/WebView.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>

namespace {

constexpr const char* kUsage = "usage: page | page send PATH ['JSON']";

std::string Shorten(const std::string& text, size_t most = 160)
{
    // The size given is that of the whole text: 200 bytes become the first 160 followed by "...
    // (200 bytes)".
    return text.size() <= most ? text
                               : text.substr(0, most) + "... (" + std::to_string(text.size()) + " bytes)";
}

} // namespace

std::vector<platform::WebView*> PageCommands::Views()
{
    auto views = engine::FindObjectsOfType<platform::WebView>(true);
    // A view whose object is gone or awaiting destruction is dropped, so no command picks a page
    // that is about to vanish.
    std::erase_if(
        views, [](platform::WebView* v) { return !v->gameObject() || v->gameObject()->isPendingDestroy(); });
    std::stable_sort(views.begin(), views.end(), [](const platform::WebView* a, const platform::WebView* b) {
        // Being shown outranks the time: a view shown at 5 comes before one shown at 3, and both
        // come before a hidden view last shown at 9.
        if (a->IsShown() != b->IsShown())
            return a->IsShown();
        return a->ShownAt() > b->ShownAt();
    });
    return views;
}

platform::WebView* PageCommands::TopmostShown()
{
    for (auto* view : Views())
        if (view->IsShown() && view->gameObject()->activeInHierarchy())
            return view;
    return nullptr;
}

std::string PageCommands::Address(const platform::WebView& view)
{
    return Address(view.Url(), engine::Application::persistentDataPath(), VOXLA_RESOURCES_DIR);
}

std::string PageCommands::Address(const std::string& url, const std::string& dataFolder,
                                  const std::string& resourcesFolder)
{
    if (url.empty())
        return "(loading)";
    if (!url.starts_with("file://"))
        return url;
    const std::string path = platform::Uri::Decode(url.substr(7));
    // The added slash makes the match end at a folder boundary: "/data" must not claim
    // "/database/a.html".
    if (const std::string data = dataFolder + "/"; path.starts_with(data))
        return path.substr(data.size());
    if (const std::string resources = resourcesFolder + "/"; path.starts_with(resources))
        return "resources/" + path.substr(resources.size());
    return path;
}

std::string PageCommands::ScreenLine(const platform::WebView& view)
{
    std::string line = "web view " + Address(view);
    if (!view.Title().empty())
        line += " \"" + view.Title() + "\"";
    if (!view.IsShown())
        line += " (hidden)";
    return line;
}

std::string PageCommands::MessageUrl(const std::string& scheme, const std::string& path,
                                     const std::string* json)
{
    std::string url = scheme + "://" + path;
    // A path that already has arguments gets the data as one more: "done?x=1" continues with
    // "&data=", plain "done" with "?data=". A null pointer adds nothing, while an empty string
    // still adds an empty data argument.
    if (json)
        url += (path.find('?') == std::string::npos ? "?data=" : "&data=") +
               platform::Uri::EncodeComponent(*json);
    return url;
}

bool PageCommands::CloseTopmost()
{
    auto* view = TopmostShown();
    return view && view->RequestClose();
}

std::string PageCommands::Run(const ConsoleCommand& c, std::ostream& out, const std::function<void()>& settle)
{
    if (c.args.empty()) {
        const auto views = Views();
        if (views.empty()) {
            out << "no web page\n";
            return {};
        }
        for (const auto* view : views) {
            out << ScreenLine(*view) << "\n";
            for (const auto& call : view->Calls()) {
                out << "  call " << Shorten(call.script) << " -> ";
                if (!call.result)
                    out << "(waiting)\n";
                else
                    out << call.result->resultCode
                        << (call.result->data.empty() ? "" : " " + Shorten(call.result->data)) << "\n";
            }
            if (const auto& bridge = view->Bridge())
                for (const auto& message : bridge->messages())
                    out << "  message " << message.path << (message.data ? " '" + *message.data + "'" : "")
                        << "\n";
        }
        return {};
    }
    if (c.args[0] != "send" || c.args.size() < 2 || c.args.size() > 3)
        return kUsage;
    const std::string& path = c.args[1];
    const std::string* json = c.args.size() == 3 ? &c.args[2] : nullptr;
    // A "#" would start the URL's fragment, and the data appended after it would no longer be part
    // of the query.
    if (path.empty() || path.front() == '?' || path.find('#') != std::string::npos)
        return "a message is a path, with \"?\" and its arguments if any, and no \"#\"";
    if (json && !json->empty() && !nlohmann::json::accept(*json))
        return "the data is not JSON (write it in single quotes: '{\"a\":1}')";
    auto* view = TopmostShown();
    if (!view)
        return "no web page is shown";
    view->InjectNavigation(MessageUrl(view->CallbackScheme(), path, json));
    settle();
    return {};
}
