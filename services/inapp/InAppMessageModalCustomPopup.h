#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/analytics/InAppMessageModal.h"

#include <memory>
#include <string>
#include <vector>

// A modal in-app message with one or two buttons. A button click records itself, opens its URI
// in the browser, pings its extras URL and closes the popup.
class InAppMessageModalCustomPopup : public engine::Component {
public:
    inline static const std::string URL_1 = "button_one_url";
    inline static const std::string URL_2 = "button_two_url";
    static constexpr size_t MAX_BUTTON = 2;

    // Set in the scene.
    engine::Ref<engine::Text> _headerText;
    engine::Ref<engine::Text> _messageText;
    std::vector<engine::Ref<engine::Button>> _buttons;
    engine::Ref<engine::Button> _exitButton;

    // Made anew by each Init; raised with a button's URI.
    engine::rx::Event<std::string>& ShowBrowserEvent() { return *_showBrowserEvent; }

    void Init(std::shared_ptr<const platform::InAppMessageModal> inAppMessage);

private:
    void OnButton(size_t index);
    static void Ping(const std::string& url);

    std::shared_ptr<const platform::InAppMessageModal> _inAppMessage;
    std::string _url1;
    std::string _url2;
    std::unique_ptr<engine::rx::Event<std::string>> _showBrowserEvent{
        std::make_unique<engine::rx::Event<std::string>>()};
    std::vector<engine::Connection> _clicks;
};
