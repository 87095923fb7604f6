/*
 * Finds a page's title by text search, without parsing the HTML. Find looks for the opening tag,
 * checks that the tag name ends there and cuts out the text up to the closing tag; FindNoCase does
 * the search for both tags.
 */
#include "platform/webview/HtmlTitle.h"

#include <cctype>

namespace {

char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Lowers only the text, so `needle` must already be in lower case.
size_t FindNoCase(std::string_view text, std::string_view needle, size_t from)
{
    if (needle.size() > text.size())
        return std::string_view::npos;
    for (size_t i = from; i + needle.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && Lower(text[i + k]) == needle[k])
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string_view::npos;
}

} // namespace

namespace platform {

std::string HtmlTitle::Find(std::string_view html)
{
    size_t at = 0;
    while ((at = FindNoCase(html, "<title", at)) != std::string_view::npos) {
        // 6 is the length of "<title". In "<TITLE lang=en> Hi</title>" `after` is 6, `open` is 14
        // and the closing tag starts at 18, which leaves " Hi" and then "Hi".
        size_t after = at + 6;
        // "<titles>" or "<titlebar>" are other tags.
        if (after < html.size() &&
            (html[after] == '>' || std::isspace(static_cast<unsigned char>(html[after])))) {
            size_t open = html.find('>', after);
            if (open == std::string_view::npos)
                return {};
            size_t close = FindNoCase(html, "</title>", open + 1);
            if (close == std::string_view::npos)
                return {};
            std::string_view title = html.substr(open + 1, close - open - 1);
            size_t start = 0;
            while (start < title.size() && std::isspace(static_cast<unsigned char>(title[start])))
                ++start;
            return std::string(title.substr(start));
        }
        at = after;
    }
    return {};
}

} // namespace platform
