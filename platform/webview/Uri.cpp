/*
 * Works on URLs as plain text, without building a parsed form. Decode and EncodeComponent handle
 * single values, Escape a whole URL. The other methods build on Scheme: Origin accepts only what
 * it reports as http or https, and Resolve uses both to tell absolute references from those that
 * need parts of the base.
 */
#include "platform/webview/Uri.h"

#include <cctype>
#include <cstdio>

namespace platform {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Takes an unsigned byte, so 0xC3 prints as "%C3"; the buffer holds these three characters and the
// final zero.
void AppendHex(std::string& out, unsigned char c)
{
    char buf[4];
    std::snprintf(buf, sizeof buf, "%%%02X", c);
    out += buf;
}

} // namespace

std::string Uri::Decode(std::string_view text, bool plusAsBlank)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size()) {
            int hi = HexValue(text[i + 1]);
            int lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                // With the loop's own step this passes all three characters, so decoded text is
                // not read again: "%2541" gives "%41".
                i += 2;
                continue;
            }
        }
        out += (plusAsBlank && c == '+') ? ' ' : c;
    }
    return out;
}

std::string Uri::EncodeComponent(std::string_view text)
{
    std::string out;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out += static_cast<char>(c);
        else
            AppendHex(out, c);
    }
    return out;
}

std::string Uri::Escape(std::string_view url)
{
    // '%' is not listed, so existing escapes stay and escaping a second time changes nothing.
    static constexpr std::string_view kNotInUrl = " \"<>\\^`{|}";
    std::string out;
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 33 || c > 126 || kNotInUrl.find(static_cast<char>(c)) != std::string_view::npos)
            AppendHex(out, c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

std::string Uri::Scheme(std::string_view url)
{
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        // A '/' or '?' before the colon fails here, so a colon inside a path or query does not
        // make a scheme.
        bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok)
            return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

std::string Uri::Origin(std::string_view url)
{
    std::string scheme = Scheme(url);
    if (scheme != "http" && scheme != "https")
        return {};
    // Scheme returns one character for each one in the URL, so this is the index just past the
    // colon.
    size_t start = scheme.size() + 1;
    if (url.substr(start, 2) != "//")
        return {};
    size_t end = url.find_first_of("/?#", start + 2);
    std::string origin(url.substr(0, end));
    for (size_t i = 0; i < scheme.size(); ++i)
        origin[i] = scheme[i];
    return origin;
}

std::string Uri::Resolve(std::string_view base, std::string_view reference)
{
    if (!Scheme(reference).empty())
        return std::string(reference);
    // Must come before the "/" test, which would match as well.
    if (reference.starts_with("//"))
        return Scheme(base) + ":" + std::string(reference);
    std::string origin = Origin(base);
    if (origin.empty())
        return std::string(reference);
    if (reference.starts_with("/"))
        return origin + std::string(reference);
    std::string_view path = base.substr(origin.size());
    path = path.substr(0, path.find_first_of("?#"));
    auto slash = path.rfind('/');
    std::string folder = slash == std::string_view::npos ? "/" : std::string(path.substr(0, slash + 1));
    return origin + folder + std::string(reference);
}

} // namespace platform
