#pragma once

#include "helpernet/Callback.h"
#include "helpernet/NetError.h"
#include "helpernet/json/JSON.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZarvoHelper::Net {

// Sends one JSON request over HTTP and hands the mapped answer to its callback on the main loop,
// exactly once. The wait runs as a routine on the registered MainThreadQueue; without one a call
// fails with std::logic_error. Requests are independent and may overlap.
class JsonClient {
public:
    enum class HttpMethod { GET = 0, POST = 1, PUT = 2, PATCH = 3, DELETE = 4 };

    static constexpr const char* ApplicationJson = "application/json";
    // How much of an unreadable body an error message quotes; bodies may hold personal data.
    static constexpr size_t kQuotedBodyLimit = 256;

    // Sent unchanged as the "Authorization" value when not empty (no scheme word is added).
    std::string AuthorizationToken;

    JsonClient() = default;
    // An empty prefix leaves request URLs unchanged.
    explicit JsonClient(std::string urlPrefix) : _urlPrefix(std::move(urlPrefix)) {}

    const std::string& ContentType() const { return _contentType; }
    const std::string& urlPrefix() const { return _urlPrefix; }

    template <class TRes> void Get(std::string_view url, Callback<NetError, TRes> callback)
    {
        Request<TRes>(HttpMethod::GET, url, std::nullopt, std::move(callback));
    }
    template <class TRes> void Post(std::string_view url, Callback<NetError, TRes> callback)
    {
        Request<TRes>(HttpMethod::POST, url, std::nullopt, std::move(callback));
    }
    template <class TRes, class TData>
    void Post(std::string_view url, const TData& data, Callback<NetError, TRes> callback)
    {
        Request<TRes>(HttpMethod::POST, url, JSON::Serialize(data), std::move(callback));
    }
    // Only the error (or none) reaches the callback; the answer is read but dropped.
    template <class TData> void Post(std::string_view url, const TData& data, Callback<NetError> callback)
    {
        Require(callback);
        Request<JsonValue>(
            HttpMethod::POST, url, JSON::Serialize(data),
            [callback = std::move(callback)](std::optional<NetError> error, std::optional<JsonValue>) {
                callback(std::move(error));
            });
    }
    template <class TRes> void Put(std::string_view url, Callback<NetError, TRes> callback)
    {
        Request<TRes>(HttpMethod::PUT, url, std::nullopt, std::move(callback));
    }
    template <class TRes, class TData>
    void Put(std::string_view url, const TData& data, Callback<NetError, TRes> callback)
    {
        Request<TRes>(HttpMethod::PUT, url, JSON::Serialize(data), std::move(callback));
    }

    // The URL a request goes to: url alone without a prefix; a url starting with "/" replaces
    // the prefix; otherwise the two joined with one "/".
    std::string RequestUrl(std::string_view url) const;
    // The request headers, in the order they are sent.
    std::vector<std::pair<std::string, std::string>> RequestHeaders(HttpMethod method) const;
    static const char* MethodName(HttpMethod method);

private:
    // What the HTTP exchange gave: an error text, or the body text.
    struct Outcome {
        std::optional<std::string> error;
        std::string body;
    };

    template <class T> static void Require(const T& callback)
    {
        if (!callback)
            throw std::invalid_argument("A JSON request needs a callback");
    }

    template <class TRes>
    void Request(HttpMethod method, std::string_view url, std::optional<std::string> body,
                 Callback<NetError, TRes> callback)
    {
        Require(callback);
        Send(method, url, std::move(body), [callback = std::move(callback)](const Outcome& outcome) {
            if (outcome.error) {
                callback(NetError(*outcome.error), std::nullopt);
                return;
            }
            if (outcome.body.empty()) {
                callback(std::nullopt, std::nullopt);
                return;
            }
            std::optional<TRes> result;
            try {
                result = JSON::Deserialize<TRes>(outcome.body);
            } catch (const std::exception&) {
                callback(NetError(InvalidBodyMessage(outcome.body)), std::nullopt);
                return;
            }
            // The callback's own errors are not caught here: the loop reports them.
            callback(std::nullopt, std::move(result));
        });
    }

    // Starts the exchange now (a header that is no header throws here) and waits for it on the
    // queue's routine.
    void Send(HttpMethod method, std::string_view url, std::optional<std::string> body,
              std::function<void(const Outcome&)> done) const;
    static std::string InvalidBodyMessage(const std::string& body);

    std::string _urlPrefix;
    std::string _contentType{ApplicationJson};
};

} // namespace ZarvoHelper::Net
