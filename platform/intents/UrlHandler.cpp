/*
 * Classifies URLs by scheme and records what it is asked to open, known scheme or not. Handlers
 * nest: a new one becomes current and gives the place back when destroyed, so they must end in
 * reverse order.
 */
#include "platform/intents/UrlHandler.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

UrlHandler* currentUrlHandler = nullptr;

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The length is checked first because equal reads prefix.size() characters of text.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is undefined for negative values, which plain char can hold.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

UrlHandler::UrlHandler()
{
    _previous = currentUrlHandler;
    currentUrlHandler = this;
}

UrlHandler::~UrlHandler()
{
    if (currentUrlHandler == this)
        currentUrlHandler = _previous;
}

UrlHandler* UrlHandler::Current()
{
    return currentUrlHandler;
}

UrlHandler::Handler UrlHandler::HandlerFor(std::string_view url)
{
    if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"))
        return Handler::Browser;
    if (StartsWithNoCase(url, "mailto:"))
        return Handler::Mail;
    return Handler::None;
}

bool UrlHandler::OpenURL(std::string url)
{
    // Decided before url is moved from.
    Handler handler = HandlerFor(url);
    _opened.push_back({std::move(url), handler});
    return handler != Handler::None;
}

} // namespace platform
