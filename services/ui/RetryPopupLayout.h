#pragma once

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <string>

// A retry popup, hidden at rest: a message and one retry button. The popups sit above the loading
// overlay so the retry stays reachable while a load is shown.
class RetryPopupLayout {
public:
    struct Parts {
        engine::Button* button{nullptr};
        engine::CanvasGroup* group{nullptr};
        engine::Text* message{nullptr};
    };
    static Parts Build(const std::string& name, const std::string& message);

    // The popup component (a kind of retry popup) on a fresh layout, its fields set.
    template <typename Popup> static Popup* Build(const std::string& name, const std::string& message)
    {
        Parts parts = Build(name, message);
        auto* popup = parts.group->gameObject()->AddComponent<Popup>();
        popup->_retryButton = parts.button;
        popup->_retryPopupCanvasGroup = parts.group;
        return popup;
    }
};
