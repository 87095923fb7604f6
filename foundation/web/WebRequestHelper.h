#pragma once

#include "engine/rx/Rx.h"
#include "foundation/web/RequestOptions.h"
#include "platform/http/WebRequest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Every backend request goes through here: it starts the exchange at once and hands back a stream
// that delivers the answer on the main loop. Failures are logged once here, turned into WebError
// values, and a 401 of the backend's own answers (Get, Post, Put) raises OnAuthenticationError
// first. No retry or cancellation, and no time-out unless the caller's options set one;
// unsubscribing does not stop the exchange.
class WebRequestHelper {
public:
    using Bytes = platform::http::Bytes;
    // Header name to value, sent in this order; none counts as a failure of the request.
    using Headers = std::vector<std::pair<std::string, std::string>>;
    using Request = std::shared_ptr<platform::http::WebRequest>;

    // The longest text answer taken (32 MiB): the backend's largest JSON answers are a few
    // megabytes; archives and media stream to files and are not bound by it.
    static constexpr size_t kMaxTextAnswerBytes = 32u << 20;
    // The most of an answer that did not arrive whole (refused for its size, or cut off) kept in a
    // failure's detail and its log line; the detail then names the size received.
    static constexpr size_t kMaxFailureBodyBytes = 1024;

    static engine::rx::Observable<std::string> Get(const std::string& url,
                                                   const std::optional<Headers>& headers);
    static engine::rx::Observable<std::string> Post(const std::string& url, std::optional<Bytes> body,
                                                    const std::optional<Headers>& headers,
                                                    const RequestOptions& options = {});
    static engine::rx::Observable<std::string> Put(const std::string& url, std::optional<Bytes> body,
                                                   const std::optional<Headers>& headers);
    // A GET without headers that yields the finished request; the caller reads its bytes and
    // headers and releases it. It serves media and archives, which carry no token: a 401 fails the
    // download like any other status and raises no authentication error.
    static engine::rx::Observable<Request> GetRequest(const std::string& url);

    // The application-wide 401 event, held by the current engine (one run's listeners never hear
    // another run's requests): raised on an HTTP 401 of Get, Post or Put, before the failure is
    // logged or delivered.
    class AuthenticationErrorEvent {
    public:
        // Nothing to connect to without an engine: the connection is empty.
        [[nodiscard]] engine::Connection Connect(std::function<void()> handler) const;
        bool HasListeners() const;
        void Raise() const;
    };
    static constexpr AuthenticationErrorEvent OnAuthenticationError{};

    static Bytes Utf8(std::string_view text) { return Bytes(text.begin(), text.end()); }

private:
    enum class Kind { Get, Post, Put };
    template <class T>
    static engine::rx::Observable<T> Send(Kind kind, const std::string& url, std::optional<Bytes> body,
                                          const std::optional<Headers>& headers,
                                          const RequestOptions& options = {});
    static void HandleException(std::exception_ptr failure, const std::string& url);
    static std::exception_ptr HttpFailure(platform::http::WebRequest& request, const std::string& url,
                                          bool raisesAuthenticationError);
};
