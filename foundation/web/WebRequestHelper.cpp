/*
 * Turns GET, POST and PUT calls into observables that deliver either the answer's text or the
 * finished request itself. The public calls at the end only choose a kind and a result type; Send
 * builds the request, starts it and translates its end into observer calls. Failures while setting
 * up are passed on as the exception that was thrown, while failures of a started request become a
 * WebError carrying the status and a bounded part of the body. A 401 on a text request also raises
 * an event that belongs to the current engine.
 */
#include "foundation/web/WebRequestHelper.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "foundation/web/WebError.h"

#include <stdexcept>

using engine::rx::Observable;
using engine::rx::Observer;
using platform::http::WebRequest;

namespace {

std::string RequestLine(const std::string& description, const std::string& url)
{
    return description + "\nRequest URL:" + url;
}

struct AuthenticationErrors {
    engine::rx::Event<> event;
};

// Looked up afresh on each call, and null while no engine is current; the three event methods
// below then do nothing, report no listeners or return an empty connection.
engine::rx::Event<>* AuthenticationErrorsOfThisRun()
{
    auto* engine = engine::Engine::Current();
    return engine ? &engine->Extension<AuthenticationErrors>().event : nullptr;
}

// The body a failure's detail carries: a complete error answer whole; of an answer that did not
// arrive whole only its start, cut on a character boundary, with the size received.
std::string FailureBody(const WebRequest& request)
{
    const auto& bytes = request.data();
    const size_t limit = WebRequestHelper::kMaxFailureBodyBytes;
    if (request.result() == WebRequest::Result::ProtocolError || bytes.size() <= limit)
        return std::string(bytes.begin(), bytes.end());
    size_t kept = limit;
    // UTF-8 continuation bytes have the form 10xxxxxx. If a three-byte character starts at limit -
    // 1, bytes[limit] is a continuation byte, so kept drops to limit - 1 and the whole character
    // is left out. Reading bytes[kept] is in range because the size exceeds the limit here.
    while (kept > 0 && (bytes[kept] & 0xC0) == 0x80)
        --kept;
    return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kept)) + "\n[the first " +
           std::to_string(kept) + " of " + std::to_string(bytes.size()) + " bytes received]";
}

} // namespace

engine::Connection WebRequestHelper::AuthenticationErrorEvent::Connect(std::function<void()> handler) const
{
    auto* event = AuthenticationErrorsOfThisRun();
    return event ? event->Connect(std::move(handler)) : engine::Connection{};
}

bool WebRequestHelper::AuthenticationErrorEvent::HasListeners() const
{
    auto* event = AuthenticationErrorsOfThisRun();
    return event && event->HasListeners();
}

void WebRequestHelper::AuthenticationErrorEvent::Raise() const
{
    if (auto* event = AuthenticationErrorsOfThisRun())
        event->Raise();
}

template <class T>
Observable<T> WebRequestHelper::Send(Kind kind, const std::string& url, std::optional<Bytes> body,
                                     const std::optional<Headers>& headers, const RequestOptions& options)
{
    // The parameters are captured by reference, so this relies on Start running the lambda before
    // Send returns. The completion callback further down runs later and therefore copies the
    // observer and the url.
    return engine::rx::Start<T>([&](const Observer<T>& observer) {
        std::shared_ptr<WebRequest> request;
        // Creating a PUT refuses an empty body before failure handling: delivered, not logged.
        if (kind == Kind::Put) {
            try {
                request = WebRequest::Put(url, std::move(body));
            } catch (...) {
                observer.OnError(std::current_exception());
                return;
            }
        }
        try {
            if (kind == Kind::Get) {
                request = WebRequest::Get(url);
            } else if (kind == Kind::Post) {
                request = WebRequest::PostForm(url);
                if (body)
                    request->SetUploadData(std::move(*body));
            }
            // Missing headers are an error, an empty list is not. The throw lands in the catch
            // below, which logs it, disposes the request already created and delivers the
            // exception.
            if (!headers)
                throw std::invalid_argument("Value cannot be null. (Parameter 'headers')");
            for (const auto& [name, value] : *headers)
                request->SetRequestHeader(name, value);
            // Text answers are read whole into memory: a runaway one fails instead of filling it.
            if constexpr (std::is_same_v<T, std::string>)
                request->SetMaxAnswerBytes(kMaxTextAnswerBytes);
            if (options.timeoutSeconds > 0)
                request->SetTimeout(options.timeoutSeconds);
            request->SendWebRequest([observer, url](WebRequest& done) {
                if (done.result() != WebRequest::Result::Success) {
                    // A medium's or an archive's address carries no token: its 401 is that
                    // download's failure, not the session's.
                    auto failure = HttpFailure(done, url, !std::is_same_v<T, Request>);
                    // Disposed only after HttpFailure has read the error, status and body from it.
                    done.Dispose();
                    observer.OnError(failure);
                    return;
                }
                if constexpr (std::is_same_v<T, Request>) {
                    // The request is handed over undisposed, as the receiver still has to read its
                    // data; text requests are disposed here once their text is taken out.
                    observer.OnNext(done.shared_from_this());
                } else {
                    std::string text = done.TakeText();
                    done.Dispose();
                    observer.OnNext(std::move(text));
                }
                observer.OnCompleted();
            });
        } catch (...) {
            auto failure = std::current_exception();
            HandleException(failure, url);
            if (request)
                request->Dispose();
            observer.OnError(failure);
        }
    });
}

std::exception_ptr WebRequestHelper::HttpFailure(WebRequest& request, const std::string& url,
                                                 bool raisesAuthenticationError)
{
    const auto status = static_cast<int32_t>(request.responseCode());
    // Listeners run before the observer receives its error, since the failure is still being built
    // at this point.
    if (status == 401 && raisesAuthenticationError)
        OnAuthenticationError.Raise();
    std::string detail = request.error() + "\n" + FailureBody(request);
    engine::Debug::LogWarning(RequestLine(detail, url));
    // The constructor with a status sets HasResponse to true, even when the status is 0.
    WebError failure(request.error(), detail, status);
    failure.OfMedium = !raisesAuthenticationError;
    return std::make_exception_ptr(std::move(failure));
}

void WebRequestHelper::HandleException(std::exception_ptr failure, const std::string& url)
{
    engine::Debug::LogError(RequestLine(engine::rx::ErrorMessage(failure), url));
}

Observable<std::string> WebRequestHelper::Get(const std::string& url, const std::optional<Headers>& headers)
{
    return Send<std::string>(Kind::Get, url, std::nullopt, headers);
}

Observable<std::string> WebRequestHelper::Post(const std::string& url, std::optional<Bytes> body,
                                               const std::optional<Headers>& headers,
                                               const RequestOptions& options)
{
    return Send<std::string>(Kind::Post, url, std::move(body), headers, options);
}

Observable<std::string> WebRequestHelper::Put(const std::string& url, std::optional<Bytes> body,
                                              const std::optional<Headers>& headers)
{
    return Send<std::string>(Kind::Put, url, std::move(body), headers);
}

Observable<WebRequestHelper::Request> WebRequestHelper::GetRequest(const std::string& url)
{
    // Passes an empty header list, not a missing one, which Send would refuse. With Request as the
    // result type, a 401 raises no authentication event and the error is marked OfMedium.
    return Send<Request>(Kind::Get, url, std::nullopt, Headers{});
}
