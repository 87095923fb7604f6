/*
 * Collects the settings of one HTTP exchange, then sends them as a Transfer and turns its outcome
 * into a result, an error text and a response code. Until the send, the setters edit the spec;
 * afterwards a set _transfer makes them throw, and the answer is read through it. From send to end
 * the request holds a reference to itself, which completion, abandonment or Dispose drops.
 */
#include "platform/http/WebRequest.h"

#include "platform/http/HttpClient.h"

#include <stdexcept>

namespace platform::http {

namespace {
// Returned by reference before a send, when there is no transfer to read from, so they need static
// lifetime.
const Bytes kNoBytes;
const HttpHeaders kNoHeaders;
} // namespace

WebRequest::WebRequest(std::string method, std::string url)
{
    _spec.method = std::move(method);
    _spec.url = std::move(url);
}

WebRequest::~WebRequest()
{
    Dispose();
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url)
{
    // The constructor is private, which std::make_shared cannot reach; shared ownership is needed
    // because sending calls shared_from_this.
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url)
{
    auto request = std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url)));
    request->_spec.headers.Set("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::optional<Bytes> body)
{
    // No body and an empty body differ: std::nullopt passes, a vector of zero bytes throws.
    if (body && body->empty())
        throw std::invalid_argument(kNoPayloadMessage);
    auto request = std::shared_ptr<WebRequest>(new WebRequest("PUT", std::move(url)));
    request->_spec.body = std::move(body);
    return request;
}

void WebRequest::SetRequestHeader(std::string name, std::string value)
{
    // The transfer holds its own copy of the spec, so a later change would not reach the exchange.
    if (_transfer)
        throw std::logic_error("Headers cannot change once the request is sent");
    _spec.headers.Set(std::move(name), std::move(value));
}

void WebRequest::SetMaxAnswerBytes(size_t bytes)
{
    if (_transfer)
        throw std::logic_error("The answer's limit cannot change once the request is sent");
    _spec.maxBodyBytes = bytes;
}

void WebRequest::SetTimeout(double seconds)
{
    if (_transfer)
        throw std::logic_error("The time-out cannot change once the request is sent");
    // Fractions of a millisecond are cut off: 2.5 seconds give 2500.
    _spec.totalTimeoutMs = static_cast<long>(seconds * 1000);
}

void WebRequest::SetUploadData(Bytes body)
{
    if (_transfer)
        throw std::logic_error("The body cannot change once the request is sent");
    if (body.empty())
        throw std::invalid_argument(kNoPayloadMessage);
    _spec.body = std::move(body);
}

void WebRequest::SendWebRequest(std::function<void(WebRequest&)> onComplete)
{
    if (_transfer || _disposed)
        throw std::logic_error("A web request can be sent once");
    _onComplete = std::move(onComplete);
    _transfer = std::make_shared<Transfer>(_spec);
    // The transfer's callbacks hold a weak reference; a strong one would form a cycle through
    // _transfer.
    std::weak_ptr<WebRequest> weak = weak_from_this();
    _transfer->onDone = [weak] {
        if (auto self = weak.lock())
            self->Completed();
    };
    _transfer->onAbandoned = [weak] {
        if (auto self = weak.lock())
            self->_self.reset();
    };
    HttpClient::Current().Start(_transfer);
    // Taken after Start, so that a throw there leaves no self reference behind.
    _self = shared_from_this();
}

bool WebRequest::isDone() const
{
    return _result != Result::InProgress;
}

void WebRequest::Completed()
{
    // Empties _self, ending the self-ownership, while the local keeps the object alive to the end
    // of this method.
    auto keep = std::move(_self);
    const Transfer& t = *_transfer;
    _responseCode = t.status();
    switch (t.outcome()) {
    case TransferOutcome::Completed:
        // Statuses below 400 count as success, redirects included: 304 gives Success, 404 gives
        // ProtocolError with its body still readable.
        if (_responseCode >= 400) {
            _result = Result::ProtocolError;
            _error = t.statusLine().empty() ? "HTTP/1.1 " + std::to_string(_responseCode) : t.statusLine();
        } else {
            _result = Result::Success;
        }
        break;
    case TransferOutcome::DecodeFailed:
        _result = Result::DataProcessingError;
        _error = t.errorText();
        break;
    default:
        _result = Result::ConnectionError;
        _error = t.errorText();
        break;
    }
    // Moved to a local first, so that a callback calling Dispose does not destroy the function
    // being run.
    if (auto done = std::move(_onComplete))
        done(*this);
}

const Bytes& WebRequest::data() const
{
    return _transfer ? _transfer->body() : kNoBytes;
}

std::string WebRequest::text() const
{
    const Bytes& d = data();
    return std::string(d.begin(), d.end());
}

std::string WebRequest::TakeText()
{
    if (!_transfer)
        return {};
    // Moves the bytes out of the transfer, so data(), text() and a second call find them gone.
    Bytes body = _transfer->TakeBody();
    return std::string(body.begin(), body.end());
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const
{
    return _transfer ? _transfer->responseHeaders().Get(name) : std::nullopt;
}

const HttpHeaders& WebRequest::GetResponseHeaders() const
{
    return _transfer ? _transfer->responseHeaders() : kNoHeaders;
}

void WebRequest::Dispose()
{
    if (_disposed)
        return;
    _disposed = true;
    _onComplete = nullptr;
    if (_transfer && !_transfer->IsDone())
        _transfer->Cancel();
    // Comes last because it may drop the final reference; the destructor then calls Dispose again,
    // which returns at the flag.
    _self.reset();
}

} // namespace platform::http
