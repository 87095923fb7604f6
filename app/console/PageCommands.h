#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace platform {
class WebView;
}
struct ConsoleCommand;

// The device console's reach into web pages, which the headless web view does not draw: `page`
// lists the web views, topmost shown first (address, title, shown or hidden, the page functions
// called with their results, the messages the page declares); `page send PATH ['JSON']` makes the
// topmost shown page send a message, as its script would (PATH may carry "?" and arguments of its
// own); the back key asks that page to close.
class PageCommands {
public:
    // Runs `page ...`; the error, or empty when it ran. `settle` lets the app run a few frames.
    static std::string Run(const ConsoleCommand& command, std::ostream& out,
                           const std::function<void()>& settle);
    // The back key: true when the topmost shown web view let itself close.
    static bool CloseTopmost();

    // The web views of the loaded scenes: shown ones, the last shown first, then hidden ones.
    static std::vector<platform::WebView*> Views();
    static platform::WebView* TopmostShown();
    // The view's address as the console writes it: a local page relative to the data folder, or
    // to the app's own packaged pages as "resources/...", so no machine's paths show.
    static std::string Address(const platform::WebView& view);
    static std::string Address(const std::string& url, const std::string& dataFolder,
                               const std::string& resourcesFolder);
    // `web view ADDRESS "TITLE"`, with "(hidden)" for a hidden view.
    static std::string ScreenLine(const platform::WebView& view);
    // The message URL the page navigates to for `page send`.
    static std::string MessageUrl(const std::string& scheme, const std::string& path,
                                  const std::string* json);
};
