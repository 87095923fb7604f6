#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/shell/ports/InAppWebView.h"

#include <memory>
#include <string>

namespace engine {
class Component;
}

// The embedded browser of the in-app listeners: one browser object at a time under the listener's
// panel, a web view on it showing a fetched page with the page's address as base, and the page's
// title in the panel's label. What a listener announces around opening and closing stays its own.
class InAppBrowser {
public:
    inline static const std::string kObjectName = "Embedded browser";
    static constexpr float kWebViewFade = 0.4f;

    // The listener's parts the browser works in, read at each opening.
    struct Panel {
        engine::GameObject* popup{nullptr};
        engine::Text* title{nullptr};
        engine::RectTransform* frame{nullptr};
        InAppWebView::Factory webViewFactory;
    };

    // Only web addresses (http, https) are opened: pages and messages must not make the app open
    // local files or scripts. Others are logged as refused.
    static bool IsWebAddress(const std::string& url);

    // Shows the panel and a new browser object (one still open is dropped without its close
    // steps), then fetches the page: once in, it shows with a fade and the title label shows its
    // title. A failed fetch is logged and leaves the panel open and empty. The fetch ends with
    // `owner`; the page's messages go to `onMessage`.
    void Open(engine::Component* owner, const std::string& url, const Panel& panel,
              InAppWebView::MessageHandler onMessage);
    // Ends the fetch, destroys the browser object and hides the panel; with `fadeOut` the web view
    // first fades out. False when no browser was open.
    bool Close(engine::GameObject* popup, bool fadeOut);
    bool IsOpen() const { return _page && _page->object; }

private:
    // The open browser; a page that comes in after it was closed or replaced finds it gone.
    struct Page {
        engine::Ref<engine::GameObject> object;
        InAppWebView* view{nullptr}; // lives on object
    };

    std::shared_ptr<Page> _page;
    engine::rx::Subscription _pageLoad;
};
