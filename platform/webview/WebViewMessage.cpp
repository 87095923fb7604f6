/*
 * Splits a callback URL from left to right: scheme, then fragment, query and path, and last the
 * query pairs, decoding each part after it has been cut out so that an escaped separator stays
 * data. Arg reads the finished map.
 */
#include "platform/webview/WebViewMessage.h"

#include "platform/webview/Uri.h"

namespace platform {

std::optional<WebViewMessage> WebViewMessage::Parse(std::string_view url)
{
    std::string scheme = Uri::Scheme(url);
    if (scheme.empty() || url.substr(scheme.size(), 3) != "://")
        return std::nullopt;
    WebViewMessage message;
    message.RawMessage = std::string(url);
    message.Scheme = scheme;
    std::string_view rest = url.substr(scheme.size() + 3);
    // The fragment goes first, so a "?" or "&" behind the "#" is not taken for part of the query.
    rest = rest.substr(0, rest.find('#'));
    auto q = rest.find('?');
    std::string_view path = rest.substr(0, q);
    if (path.ends_with('/'))
        path.remove_suffix(1);
    message.Path = Uri::Decode(path);
    if (q != std::string_view::npos) {
        std::string_view query = rest.substr(q + 1);
        while (!query.empty()) {
            auto amp = query.find('&');
            std::string_view piece = query.substr(0, amp);
            query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
            if (piece.empty())
                continue;
            // "code=a+b&x" gives code "a b" and x "".
            auto eq = piece.find('=');
            std::string key = Uri::Decode(piece.substr(0, eq), true);
            std::string value =
                eq == std::string_view::npos ? std::string() : Uri::Decode(piece.substr(eq + 1), true);
            message.Args[key] = std::move(value);
        }
    }
    return message;
}

std::string WebViewMessage::Arg(const std::string& key) const
{
    auto it = Args.find(key);
    return it == Args.end() ? std::string() : it->second;
}

} // namespace platform
