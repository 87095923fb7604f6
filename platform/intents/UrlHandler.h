#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Stand-in for the operating system's handlers of web links and "mailto:" links: it records each
// URL it is asked to open and which handler would take it. Current while it lives.
class UrlHandler {
public:
    enum class Handler { None, Browser, Mail };
    struct Opened {
        std::string url;
        Handler handler;
    };

    UrlHandler();
    ~UrlHandler();
    UrlHandler(const UrlHandler&) = delete;
    UrlHandler& operator=(const UrlHandler&) = delete;

    static UrlHandler* Current();
    // http and https go to the browser, mailto to the mail app (schemes in any case); nothing
    // takes other URLs.
    static Handler HandlerFor(std::string_view url);

    // Records the URL; true when a handler would take it.
    bool OpenURL(std::string url);
    const std::vector<Opened>& opened() const { return _opened; }

private:
    std::vector<Opened> _opened;
    UrlHandler* _previous{nullptr};
};

} // namespace platform
