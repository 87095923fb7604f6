/*
 * Turns a request description into one Transfer, hands it to the current engine's HttpClient and
 * maps the transfer's events to request states and callbacks. Setters fill the spec and the form
 * text, which Send copies into the transfer, so they must run before it. In flight the request
 * holds a reference to itself, while the transfer's callbacks hold weak ones. Ending, aborting or
 * releasing drops that self-reference.
 */
#include "platform/http/HttpRequest.h"

#include "platform/http/HttpClient.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace platform::http {

namespace {

const char* MethodName(HttpMethod m)
{
    switch (m) {
    case HttpMethod::Get:
        return "GET";
    case HttpMethod::Put:
        return "PUT";
    case HttpMethod::Patch:
        return "PATCH";
    case HttpMethod::Post:
        return "POST";
    }
    return "GET";
}

// Letters, digits and "-_.~" pass through, a space becomes "+", and other bytes become "%XX": "a
// b&c" gives "a+b%26c". The loop variable is unsigned so that a byte such as 0xC3 prints as "%C3"
// rather than as a sign-extended int.
std::string FormEncode(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

} // namespace

std::shared_ptr<HttpRequest> HttpRequest::Create(std::string url, HttpMethod method, Callback callback)
{
    return std::shared_ptr<HttpRequest>(new HttpRequest(std::move(url), method, std::move(callback)));
}

HttpRequest::HttpRequest(std::string url, HttpMethod method, Callback callback)
    : _method(method), _callback(std::move(callback))
{
    _spec.url = std::move(url);
    _spec.method = MethodName(method);
}

HttpRequest::~HttpRequest()
{
    if (_transfer && !_transfer->IsDone())
        _transfer->Cancel();
}

void HttpRequest::SetHeader(std::string name, std::string value)
{
    _spec.headers.Set(std::move(name), std::move(value));
}

void HttpRequest::SetRawData(Bytes body)
{
    _spec.body = std::move(body);
}

void HttpRequest::AddField(const std::string& name, const std::string& value)
{
    if (!_form.empty())
        _form += '&';
    _form += FormEncode(name) + '=' + FormEncode(value);
}

void HttpRequest::SetRangeStart(int64_t start)
{
    if (start < 0)
        throw std::invalid_argument("A range cannot start before the first byte");
    _spec.headers.Set("Range", "bytes=" + std::to_string(start) + "-");
}

void HttpRequest::Send()
{
    if (_state != HttpRequestState::Initial)
        throw std::logic_error("A request can be sent once");
    TransferSpec spec = _spec;
    // Form fields take the place of a raw body, but a Content-Type the caller set stays.
    if (!_form.empty()) {
        spec.body = Bytes(_form.begin(), _form.end());
        if (!spec.headers.Contains("Content-Type"))
            spec.headers.Set("Content-Type", "application/x-www-form-urlencoded");
    }
    _transfer = std::make_shared<Transfer>(std::move(spec));
    // The request owns the transfer, so a strong pointer in these callbacks would form a cycle
    // that keeps both alive.
    std::weak_ptr<HttpRequest> weak = weak_from_this();
    _transfer->onProgress = [weak] {
        if (auto self = weak.lock())
            self->Progressed();
    };
    _transfer->onDone = [weak] {
        if (auto self = weak.lock())
            self->Ended();
    };
    _transfer->onAbandoned = [weak] {
        if (auto self = weak.lock())
            self->_self.reset();
    };
    // The store is hooked up only if it and a fragment size are set by now.
    if (_fragmentStore && _spec.fragmentSize > 0)
        _transfer->onFragmentsBetweenFrames = [weak] {
            auto self = weak.lock();
            if (!self || !self->_fragmentStore || !self->_response || self->IsDone() ||
                !self->_fragmentStore(*self->_response))
                return false;
            self->_storedBetweenFrames = true;
            return true;
        };
    _response.emplace(_transfer);
    HttpClient::Current().Start(_transfer);
    // These follow Start because it can throw: the request then stays Initial and does not keep
    // itself alive.
    _state = HttpRequestState::Queued;
    _self = shared_from_this();
}

void HttpRequest::Progressed()
{
    auto keep = shared_from_this();
    if (_onProgress)
        _onProgress(*this, _transfer->received(), _transfer->expectedLength());
    // What the store took between frames is processed in the frame too (its count, its progress).
    const bool stored = std::exchange(_storedBetweenFrames, false);
    // The stored flag stands in for fragments the store already took, which HasFragments may no
    // longer show. IsDone is checked again because the progress callback may have aborted the
    // request.
    if ((_transfer->HasFragments() || stored) && !IsDone()) {
        _state = HttpRequestState::Processing;
        Notify();
    }
}

void HttpRequest::Ended()
{
    // The local reference keeps the request alive through Notify, even if the callback drops the
    // owner's last pointer.
    auto keep = std::move(_self);
    switch (_transfer->outcome()) {
    case TransferOutcome::Completed:
        _state = HttpRequestState::Finished;
        break;
    case TransferOutcome::ConnectTimedOut:
        _state = HttpRequestState::ConnectionTimedOut;
        break;
    case TransferOutcome::TimedOut:
        _state = HttpRequestState::TimedOut;
        break;
    case TransferOutcome::Aborted:
        _state = HttpRequestState::Aborted;
        break;
    default:
        _state = HttpRequestState::Error;
        _exceptionMessage = _transfer->errorText();
        break;
    }
    // Without an answer there is no response to read.
    if (_transfer->status() == 0)
        _response.reset();
    Notify();
}

void HttpRequest::Notify()
{
    if (_callback) {
        auto callback = _callback; // the callback may replace itself
        callback(*this, response());
    }
}

void HttpRequest::Abort()
{
    if (IsDone() || !_transfer)
        return;
    // Taking over the self-reference keeps the object valid until Notify returns. The state is set
    // before the callback, so a nested Abort returns at once.
    auto keep = std::move(_self);
    _transfer->Cancel();
    _state = HttpRequestState::Aborted;
    Notify();
}

void HttpRequest::Release()
{
    // The callbacks go first, so nothing below can call the owner back.
    _callback = nullptr;
    _onProgress = nullptr;
    _fragmentStore = nullptr;
    if (_transfer && !_transfer->IsDone())
        _transfer->Cancel();
    if (!IsDone() && _transfer)
        _state = HttpRequestState::Aborted;
    // This comes last because it may destroy the request; no member may be touched after it.
    _self.reset();
}

} // namespace platform::http
