/*
 * Fills a modal from an analytics message, logs the impression and connects the exit button and
 * the message's buttons. A click runs OnButton, which logs it and raises the URI before the popup
 * is destroyed. Init replaces the event behind ShowBrowserEvent, so listeners have to subscribe
 * after Init, not before.
 */
#include "services/inapp/InAppMessageModalCustomPopup.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "platform/http/WebRequest.h"

#include <exception>

void InAppMessageModalCustomPopup::Init(std::shared_ptr<const platform::InAppMessageModal> inAppMessage)
{
    _inAppMessage = std::move(inAppMessage);
    _showBrowserEvent = std::make_unique<engine::rx::Event<std::string>>();
    // Drops the connections of an earlier Init, so that one click does not run twice.
    _clicks.clear();
    if (!_inAppMessage)
        return;
    if (auto* header = _headerText.Get())
        header->SetText(_inAppMessage->Header());
    if (auto* message = _messageText.Get())
        message->SetText(_inAppMessage->Message());
    _inAppMessage->LogImpression();

    engine::Ref<InAppMessageModalCustomPopup> self(this);
    if (auto* exit = _exitButton.Get())
        _clicks.push_back(exit->clicked().Connect([self] {
            if (auto* s = self.Get())
                engine::Destroy(s->gameObject());
        }));

    const auto& buttons = _inAppMessage->Buttons();
    // The impression is already logged at this point, so a message without buttons still counts as
    // seen before its popup is removed.
    if (buttons.empty() || _buttons.empty()) {
        engine::Debug::LogError("In-App message popup: not found any button");
        engine::Destroy(gameObject());
        return;
    }
    const auto& extras = _inAppMessage->Extras();
    if (auto it = extras.find(URL_1); it != extras.end())
        _url1 = it->second;
    if (auto it = extras.find(URL_2); it != extras.end())
        _url2 = it->second;
    // Stops at the smallest of the three counts: a message with one button on a popup with two
    // connects only index 0.
    for (size_t i = 0; i < MAX_BUTTON && i < buttons.size() && i < _buttons.size(); ++i) {
        auto* button = _buttons[i].Get();
        if (!button)
            continue;
        if (auto* label = button->GetComponentInChildren<engine::Text>())
            label->SetText(buttons[i].Text);
        // The index is captured by value and later picks both the message's button and its extras
        // URL.
        _clicks.push_back(button->clicked().Connect([self, i] {
            if (auto* s = self.Get())
                s->OnButton(i);
        }));
    }
}

void InAppMessageModalCustomPopup::OnButton(size_t index)
{
    const auto& button = _inAppMessage->Buttons().at(index);
    engine::Debug::Log("In-app messenger Click: " + button.Text);
    _inAppMessage->LogButtonClicked(button.ButtonId);
    if (!button.URI.empty())
        _showBrowserEvent->Raise(button.URI);
    const std::string& url = index == 0 ? _url1 : _url2;
    if (!url.empty())
        Ping(url);
    engine::Destroy(gameObject());
}

// Static and independent of the popup, which is destroyed right after this call. A request that
// throws on starting is only logged, so OnButton still gets to close the popup.
void InAppMessageModalCustomPopup::Ping(const std::string& url)
{
    try {
        // The answer is not wanted; the request frees itself once done.
        platform::http::WebRequest::Get(url)->SendWebRequest(
            [](platform::http::WebRequest& r) { r.Dispose(); });
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(e.what());
    }
}
