#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class CanvasGroup;
class Text;
} // namespace engine

// The popup of a task page that could not be opened: it says what failed and always offers the
// way back (Close, which the back key presses too), and Retry where trying again can help (a
// failed download). Hidden at rest.
class TaskPageFailurePopup : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::CanvasGroup> _group;
    engine::Ref<engine::Text> _message;
    engine::Ref<engine::Button> _retryButton;
    engine::Ref<engine::Button> _closeButton;

    // Shows the message; without a retry the Retry button is hidden.
    void Show(const std::string& message, std::function<void()> retry);
    // Hides it, keeping nothing; the trainee is back on the screen that opened the page.
    void Close();
    // Hides it and runs the kept retry.
    void Retry();
    bool IsShown() const { return _shown; }
    bool OffersRetry() const { return static_cast<bool>(_retry); }

protected:
    void Start() override;

private:
    void SetShown(bool shown);

    std::function<void()> _retry;
    bool _shown{false};
    engine::Connection _retryClicks;
    engine::Connection _closeClicks;
};
