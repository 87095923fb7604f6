/*
 * Lookup helpers for a request's headers and query parameters, and shorthand constructors for the
 * common kinds of response.
 */
#include "devserver/ServerTypes.h"

#include <algorithm>
#include <cctype>

namespace devserver {

namespace {
// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts matter too: std::tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

// When a header is repeated, the first one in arrival order is returned.
std::optional<std::string> Request::Header(std::string_view name) const
{
    for (const auto& [n, v] : headers)
        if (SameName(n, name))
            return v;
    return std::nullopt;
}

// An absent parameter and one sent empty both give "", so callers can't tell them apart here.
std::string Request::Param(const std::string& name) const
{
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

Response Response::Text(std::string body, int status)
{
    return Response{status, std::move(body), "text/plain", {}};
}

Response Response::Json(std::string body, int status)
{
    return Response{status, std::move(body), "application/json", {}};
}

Response Response::Bytes(std::string body, std::string contentType, int status)
{
    return Response{status, std::move(body), std::move(contentType), {}};
}

} // namespace devserver
