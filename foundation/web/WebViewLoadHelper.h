#pragma once

#include "engine/rx/Rx.h"

#include <string>

namespace engine {
class Component;
}

// Fetches a page's text for the in-app message browser.
class WebViewLoadHelper {
public:
    // A plain GET without headers, sent when the stream is subscribed (not before); it delivers the
    // text and completion, or a WebError. It neither logs nor raises the authentication event.
    // Disposing before the answer stops the exchange. The web view is not used.
    static engine::rx::Observable<std::string> LoadByObservable(const engine::Component* webView,
                                                                std::string url);
};
