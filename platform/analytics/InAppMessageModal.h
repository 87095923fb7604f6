#pragma once

#include "platform/analytics/InAppMessageBase.h"

#include <string>
#include <vector>

namespace platform {

// One button of a modal message.
struct InAppMessageButton {
    std::string Text;
    int ButtonId{0};
    // Where a click leads; empty for none.
    std::string URI;
};

// A modal message: a header, a text and its buttons.
class InAppMessageModal final : public InAppMessageBase {
public:
    InAppMessageModal(std::string header, std::string message, std::vector<InAppMessageButton> buttons,
                      std::map<std::string, std::string> extras)
        : InAppMessageBase(Kind::Modal, "modal", std::move(extras)), _header(std::move(header)),
          _message(std::move(message)), _buttons(std::move(buttons))
    {}

    const std::string& Header() const { return _header; }
    const std::string& Message() const { return _message; }
    const std::vector<InAppMessageButton>& Buttons() const { return _buttons; }

    void LogButtonClicked(int buttonId) const { Record("InAppMessageButtonClicked", buttonId); }

private:
    std::string _header;
    std::string _message;
    std::vector<InAppMessageButton> _buttons;
};

} // namespace platform
