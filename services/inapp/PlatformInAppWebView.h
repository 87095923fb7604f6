#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Event.h"
#include "engine/ui/RectTransform.h"
#include "platform/webview/WebView.h"
#include "services/shell/ports/InAppWebView.h"

// The platform's web view behind the in-app browser port; its messages come on the backend's
// callback scheme, as the sign-in page's do.
class PlatformInAppWebView : public engine::Component, public InAppWebView {
public:
    // Puts one on each new browser object, filling the given rectangle.
    static InAppWebView::Factory Factory();

    void Attach(engine::RectTransform* frame);
    void SetMessageHandler(MessageHandler handler) override { _handler = std::move(handler); }
    void LoadHTMLString(const std::string& html, const std::string& baseUrl) override;
    void Show(float fadeSeconds) override;
    void Hide(float fadeSeconds) override;

private:
    engine::Ref<platform::WebView> _view;
    MessageHandler _handler;
    engine::Connection _messages;
};
