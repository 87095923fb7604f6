/*
 * Wraps one GET in a stream: each subscription creates and sends its own request, and the returned
 * handle disposes it. The completion handler turns the result into text with completion or into a
 * WebError, while an exception during creation or sending reaches the observer as it is.
 */
#include "foundation/web/WebViewLoadHelper.h"

#include "foundation/web/WebError.h"
#include "platform/http/WebRequest.h"

using engine::rx::Observable;
using engine::rx::Observer;
using engine::rx::Subscription;
using platform::http::WebRequest;

Observable<std::string> WebViewLoadHelper::LoadByObservable(const engine::Component*, std::string url)
{
    return Observable<std::string>::Create([url = std::move(url)](const Observer<std::string>& observer) {
        std::shared_ptr<WebRequest> request;
        try {
            request = WebRequest::Get(url);
            request->SendWebRequest([observer](WebRequest& done) {
                if (done.result() == WebRequest::Result::Success) {
                    observer.OnNext(done.text());
                    observer.OnCompleted();
                } else {
                    // The detail has the form WebRequestHelper uses, error, newline, body, but the
                    // body is not shortened here.
                    observer.OnError(
                        std::make_exception_ptr(WebError(done.error(), done.error() + "\n" + done.text(),
                                                         static_cast<int32_t>(done.responseCode()))));
                }
                // Disposed last, because both branches above still read from the request.
                done.Dispose();
            });
        } catch (...) {
            observer.OnError(std::current_exception());
            return Subscription();
        }
        // The handle does not keep the request alive, and disposing it after the request is gone
        // has no effect.
        std::weak_ptr<WebRequest> weak = request;
        return Subscription([weak] {
            if (auto r = weak.lock())
                r->Dispose();
        });
    });
}
