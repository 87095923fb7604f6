/*
 * Decides which URLs may be fetched and where a redirect may lead. Each address rule splits the
 * URL with libcurl's own parser and compares the lower-case scheme and host. A URL that does not
 * parse satisfies neither address rule.
 */
#include "platform/http/AddressRule.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <curl/curl.h>
#include <memory>
#include <optional>
#include <string>

namespace platform::http {

namespace {

struct Address {
    std::string scheme; // lower case
    std::string host;   // lower case, brackets kept for IPv6
};

std::optional<Address> Parse(std::string_view url)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    // Without flags the parser guesses no scheme, so a bare "example.com" is refused.
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    Address address;
    for (auto [part, out] : {std::pair{CURLUPART_SCHEME, &address.scheme}, {CURLUPART_HOST, &address.host}}) {
        char* text = nullptr;
        if (curl_url_get(handle.get(), part, &text, 0) != CURLUE_OK || !text)
            return std::nullopt;
        *out = text;
        // The text belongs to libcurl and is freed once copied.
        curl_free(text);
        std::transform(out->begin(), out->end(), out->begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    return address;
}

bool IsLoopbackHost(const std::string& host)
{
    if (host == "localhost" || host == "[::1]")
        return true;
    in_addr v4{};
    // Only the dotted-quad form: inet_pton refuses the short and octal forms a resolver might take.
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

} // namespace

bool IsLoopbackHttp(std::string_view url)
{
    auto address = Parse(url);
    return address && address->scheme == "http" && IsLoopbackHost(address->host);
}

bool IsSecureOrLoopback(std::string_view url)
{
    auto address = Parse(url);
    return address &&
           (address->scheme == "https" || (address->scheme == "http" && IsLoopbackHost(address->host)));
}

bool MayRedirect(std::string_view firstUrl, std::string_view hopUrl)
{
    // A first URL outside the rule leaves the hops free. After an https start, a hop that does not
    // parse is refused as well.
    return !IsSecureOrLoopback(firstUrl) || IsSecureOrLoopback(hopUrl);
}

} // namespace platform::http
