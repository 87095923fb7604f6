/*
 * Adapts the platform web view to the in-app browser port. The factory adds this component to the
 * browser object and attaches it at once; Attach creates the native view, sets its callback scheme
 * and frame, and forwards its messages to the handler.
 */
#include "services/inapp/PlatformInAppWebView.h"

#include "engine/GameObject.h"
#include "platform/webview/Uri.h"
#include "services/ApiService.h"

InAppWebView::Factory PlatformInAppWebView::Factory()
{
    return [](engine::GameObject* browser, engine::RectTransform* frame) -> InAppWebView* {
        auto* view = browser->AddComponent<PlatformInAppWebView>();
        view->Attach(frame);
        return view;
    };
}

void PlatformInAppWebView::Attach(engine::RectTransform* frame)
{
    _view = gameObject()->AddComponent<platform::WebView>();
    if (auto* api = ApiService::Instance())
        _view->SetCallbackScheme(platform::Uri::Scheme(api->RedirectUri()));
    if (frame) {
        // Opposite corners give origin and size: (0, 100) and (1080, 1900) make a frame at 0, 100
        // of 1080 by 1800. It is measured once, so later layout changes do not move the view.
        auto corners = frame->GetWorldCorners();
        _view->SetFrame(
            {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y});
    }
    engine::Ref<PlatformInAppWebView> self(this);
    _messages =
        _view->OnMessageReceived.Connect([self](platform::WebView&, const platform::WebViewMessage& message) {
            // Messages that arrive before a handler is set are dropped.
            if (auto* s = self.Get(); s && s->_handler)
                s->_handler(message.Path, message.Args);
        });
}

void PlatformInAppWebView::LoadHTMLString(const std::string& html, const std::string& baseUrl)
{
    if (auto* view = _view.Get())
        view->LoadHTMLString(html, baseUrl);
}

void PlatformInAppWebView::Show(float fadeSeconds)
{
    if (auto* view = _view.Get())
        view->Show(fadeSeconds > 0, platform::WebView::Edge::None, fadeSeconds);
}

void PlatformInAppWebView::Hide(float fadeSeconds)
{
    if (auto* view = _view.Get())
        view->Hide(fadeSeconds > 0, platform::WebView::Edge::None, fadeSeconds);
}
