/*
 * Loads the HTML of an address and shows it in a web view made for that one opening, inside a
 * popup panel. Opening and closing both dispose of the running load first; opening then replaces
 * the old page object and starts a new load. _page owns the current page while the load holds it
 * only weakly, so a result that arrives for a closed or replaced page is dropped.
 */
#include "services/inapp/InAppBrowser.h"

#include "engine/Debug.h"
#include "engine/Lifetime.h"
#include "foundation/web/WebViewLoadHelper.h"
#include "platform/intents/UrlHandler.h"
#include "platform/webview/HtmlTitle.h"

#include <exception>
#include <utility>

bool InAppBrowser::IsWebAddress(const std::string& url)
{
    if (platform::UrlHandler::HandlerFor(url) == platform::UrlHandler::Handler::Browser)
        return true;
    // The scheme only: the rest of an address from a message may carry a token.
    const auto colon = url.find(':');
    // For "tel:123" this gives "tel", and for text without a colon "(none)".
    const std::string scheme = colon == std::string::npos ? std::string("(none)") : url.substr(0, colon);
    engine::Debug::LogWarning("In-app browser: not a web address, not opened (scheme " + scheme + ")");
    return false;
}

void InAppBrowser::Open(engine::Component* owner, const std::string& url, const Panel& panel,
                        InAppWebView::MessageHandler onMessage)
{
    if (panel.popup)
        panel.popup->SetActive(true);
    _pageLoad.Dispose();
    // _page is cleared even if its object has already been destroyed elsewhere, in which case
    // there is nothing left to destroy here.
    if (auto old = std::exchange(_page, nullptr); old && old->object)
        engine::Destroy(old->object.Get());

    auto page = std::make_shared<Page>();
    auto* object = engine::GameObject::Create(kObjectName, panel.popup ? panel.popup->transform() : nullptr);
    page->object = object;
    // The view is optional: without a factory the popup still opens and the title is still set
    // once the page has loaded.
    page->view = panel.webViewFactory ? panel.webViewFactory(object, panel.frame) : nullptr;
    if (page->view)
        page->view->SetMessageHandler(std::move(onMessage));
    _page = page;

    std::weak_ptr<Page> current = page;
    engine::Ref<engine::Text> title(panel.title);
    _pageLoad = WebViewLoadHelper::LoadByObservable(owner, url)
                    .Subscribe(
                        [current, title, url](const std::string& html) {
                            auto open = current.lock();
                            // The lock fails once the page has been closed or replaced; the object
                            // can also be gone by itself while _page still holds the page.
                            if (!open || !open->object)
                                return;
                            if (open->view) {
                                open->view->LoadHTMLString(html, url);
                                open->view->Show(kWebViewFade);
                            }
                            if (auto* label = title.Get())
                                label->SetText(platform::HtmlTitle::Find(html));
                        },
                        [](std::exception_ptr e) {
                            // An exception_ptr can be read only by rethrowing it. The last catch
                            // takes whatever is not a std::exception and so has no text to log.
                            try {
                                std::rethrow_exception(e);
                            } catch (const std::exception& ex) {
                                engine::Debug::LogError(ex.what());
                            } catch (...) {
                                engine::Debug::LogError("In-app browser: the page could not be loaded");
                            }
                        });
    // Ties the load to its owner as well, so that it does not outlive the component that asked for
    // it.
    if (owner)
        _pageLoad.AddTo(owner);
}

// True only when there was a page object to close. Otherwise the popup is left as it was, though a
// running load has been stopped and _page cleared.
bool InAppBrowser::Close(engine::GameObject* popup, bool fadeOut)
{
    _pageLoad.Dispose();
    auto page = std::exchange(_page, nullptr);
    auto* object = page ? page->object.Get() : nullptr;
    if (!object)
        return false;
    if (fadeOut && page->view)
        page->view->Hide(kWebViewFade);
    engine::Destroy(object);
    if (popup)
        popup->SetActive(false);
    return true;
}
