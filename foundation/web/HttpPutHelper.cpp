/*
 * Builds a PUT request when called, sends it on subscription and turns the client's callback into
 * stream events. An exception while building yields a stream that only fails, and one thrown by
 * Send goes to the observer. The final request state decides between the body text with completion
 * and a single error.
 */
#include "foundation/web/HttpPutHelper.h"

#include "foundation/web/WebError.h"
#include "platform/http/HttpRequest.h"

#include <stdexcept>

using engine::rx::Observable;
using engine::rx::Observer;
using engine::rx::Subscription;
using platform::http::HttpMethod;
using platform::http::HttpRequest;
using platform::http::HttpRequestState;
using platform::http::HttpResponse;

Observable<std::string> HttpPutHelper::Put(std::string url, std::optional<platform::http::Bytes> body,
                                           Headers headers)
{
    std::shared_ptr<HttpRequest> request;
    try {
        request = HttpRequest::Create(std::move(url), HttpMethod::Put);
        if (body)
            request->SetRawData(std::move(*body));
        for (auto& [name, value] : headers)
            request->AddHeader(name, value);
        // Moving out of *body leaves the optional engaged, so this still tests whether a body was
        // given; one that is present but empty does not come here.
        if (!body)
            request->AddHeader("Content-Length", "0");
    } catch (...) {
        return Observable<std::string>::Throw(std::current_exception());
    }

    return Observable<std::string>::Create([request](const Observer<std::string>& observer) {
        request->SetCallback([observer](HttpRequest& r, HttpResponse* response) {
            // Calls made before the request is done are passed over, because an error or
            // completion ends the stream.
            if (!r.IsDone())
                return;
            switch (r.state()) {
            case HttpRequestState::Finished:
                observer.OnNext(response ? response->bodyText() : std::string());
                observer.OnCompleted();
                break;
            case HttpRequestState::Error:
                // The body becomes the error text and the client's message the detail: message
                // "reset" with body "busy" makes what() "reset busy". Without a response the
                // status is 0 and what() is the message alone.
                observer.OnError(std::make_exception_ptr(
                    WebError(response ? response->bodyText() : std::string(), r.exceptionMessage(),
                             response ? response->statusCode() : 0)));
                break;
            case HttpRequestState::ConnectionTimedOut:
                observer.OnError(std::make_exception_ptr(std::runtime_error("Connection Timed Out!")));
                break;
            case HttpRequestState::TimedOut:
                observer.OnError(
                    std::make_exception_ptr(std::runtime_error("Processing the request Timed Out!")));
                break;
            default:
                observer.OnError(std::make_exception_ptr(std::runtime_error("Unknown Error")));
                break;
            }
        });
        try {
            request->Send();
        } catch (...) {
            observer.OnError(std::current_exception());
            return Subscription();
        }
        // Held weakly so that the disposal handle does not prolong the request's life; once the
        // request is gone, disposing does nothing.
        std::weak_ptr<HttpRequest> weak = request;
        return Subscription([weak] {
            if (auto r = weak.lock())
                r->Release();
        });
    });
}
