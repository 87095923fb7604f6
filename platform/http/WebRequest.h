#pragma once

#include "platform/http/Transfer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::http {

// The engine's web request: one HTTP exchange with a buffered answer. Completion arrives on the
// main loop. It sets no time-out unless asked and does not retry; the client's stall time-out
// still ends an exchange that receives nothing.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

    static constexpr const char* kNoPayloadMessage = "Cannot create a data handler without payload data";

    static std::shared_ptr<WebRequest> Get(std::string url);
    // A form POST with an empty form: it carries "Content-Type: application/x-www-form-urlencoded"
    // until a header replaces it; SetUploadData then sets the raw body.
    static std::shared_ptr<WebRequest> PostForm(std::string url);
    // A PUT with the bytes as raw body, or without content when none. Zero bytes are refused with
    // std::invalid_argument(kNoPayloadMessage).
    static std::shared_ptr<WebRequest> Put(std::string url, std::optional<Bytes> body);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    // Replaces a header of the same name. Throws std::invalid_argument for text that is not a
    // header, and std::logic_error once sent.
    void SetRequestHeader(std::string name, std::string value);
    // Sets the raw body. Zero bytes are refused with std::invalid_argument(kNoPayloadMessage).
    void SetUploadData(Bytes body);
    // An answer longer than this fails as a connection error; 0 (the default) sets no limit.
    void SetMaxAnswerBytes(size_t bytes);
    // An exchange that lasts longer than this, connecting included, fails as a connection error.
    void SetTimeout(double seconds);

    // Starts the exchange; the callback runs once on the main loop when it ends. The request keeps
    // itself alive until then.
    void SendWebRequest(std::function<void(WebRequest&)> onComplete);
    bool isDone() const;

    const std::string& url() const { return _spec.url; }
    const std::string& method() const { return _spec.method; }
    const HttpHeaders& requestHeaders() const { return _spec.headers; }

    Result result() const { return _result; }
    // "HTTP/1.1 404 Not Found" for a protocol error, the transport's text otherwise; empty on success.
    const std::string& error() const { return _error; }
    long responseCode() const { return _responseCode; }
    const Bytes& data() const;
    std::string text() const;
    // The answer as text, its bytes given up here, so that a large answer is not held twice.
    std::string TakeText();
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    const HttpHeaders& GetResponseHeaders() const;

    // Ends an exchange in flight without calling back, and frees the answer.
    void Dispose();

private:
    WebRequest(std::string method, std::string url);
    void Completed();

    TransferSpec _spec;
    std::shared_ptr<Transfer> _transfer;
    std::function<void(WebRequest&)> _onComplete;
    std::shared_ptr<WebRequest> _self; // kept while in flight
    Result _result{Result::InProgress};
    std::string _error;
    long _responseCode{0};
    bool _disposed{false};
};

} // namespace platform::http
