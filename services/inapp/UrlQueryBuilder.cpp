/*
 * Splits a URL once into base, query and fragment, grows the query by escaped pairs, and joins the
 * three parts again when asked.
 */
#include "services/inapp/UrlQueryBuilder.h"

#include <cctype>

UrlQueryBuilder::UrlQueryBuilder(std::string_view url)
{
    // The fragment is cut off first, so a '?' behind the '#' is not taken for a query: "a#b?c"
    // gives base "a" and fragment "#b?c".
    if (auto hash = url.find('#'); hash != std::string_view::npos) {
        _fragment = url.substr(hash);
        url = url.substr(0, hash);
    }
    if (auto q = url.find('?'); q != std::string_view::npos) {
        _query = url.substr(q + 1);
        url = url.substr(0, q);
    }
    _base = url;
}

UrlQueryBuilder& UrlQueryBuilder::Add(std::string_view name, std::string_view value)
{
    if (!_query.empty() && _query.back() != '&')
        _query += '&';
    _query += Escape(name) + "=" + Escape(value);
    return *this;
}

std::string UrlQueryBuilder::ToString() const
{
    return _base + (_query.empty() ? "" : "?" + _query) + _fragment;
}

std::string UrlQueryBuilder::Escape(std::string_view text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits come first: '/' is 0x2F, giving digits 2 and 15, so "%2F".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
