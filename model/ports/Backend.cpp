/*
 * Sends the models' requests through WebRequestHelper, after checking that a backend client
 * exists. Without one, Get, Post and Put return a stream that fails with BackendUnavailable, so
 * callers handle it in the error handler they already have.
 */
#include "model/ports/Backend.h"

#include "model/ports/BackendUnavailable.h"

namespace model {

using engine::rx::Observable;

Backend::Headers Backend::JsonHeaders() const
{
    auto headers = AuthorizationHeader();
    // Appending is fine because AuthorizationHeader gives a new map on each call.
    headers.emplace_back("Content-Type", "application/json");
    return headers;
}

Observable<std::string> Backend::Get(const std::string& url) const
{
    if (!IsAvailable())
        return Observable<std::string>::Throw(BackendUnavailable());
    // The token is read when the request is made, so a stream kept for later carries the token of
    // this moment.
    return WebRequestHelper::Get(url, AuthorizationHeader());
}

Observable<std::string> Backend::Get(const std::string& url, const Headers& headers) const
{
    if (!IsAvailable())
        return Observable<std::string>::Throw(BackendUnavailable());
    return WebRequestHelper::Get(url, headers);
}

Observable<std::string> Backend::Post(const std::string& url, Bytes body, const Headers& headers,
                                      const RequestOptions& options) const
{
    if (!IsAvailable())
        return Observable<std::string>::Throw(BackendUnavailable());
    return WebRequestHelper::Post(url, std::move(body), headers, options);
}

Observable<std::string> Backend::Put(const std::string& url, std::optional<Bytes> body,
                                     const Headers& headers) const
{
    if (!IsAvailable())
        return Observable<std::string>::Throw(BackendUnavailable());
    return WebRequestHelper::Put(url, std::move(body), headers);
}

Observable<Backend::Request> Backend::Download(const std::string& url)
{
    // Skips the availability check and adds no authorization header.
    return WebRequestHelper::GetRequest(url);
}

} // namespace model
