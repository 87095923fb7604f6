#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

#include <functional>

// A popup that shows a failure and holds the step to run again; its retry button runs it and
// fades the popup out. Each kind listens to one of the session's failure events.
class RetryActionPopup : public engine::Component {
public:
    using RetryEvent = engine::rx::Event<std::function<void()>>;
    static constexpr float kFadeTime = 0.25f;

    // Set in the scene.
    engine::Ref<engine::Button> _retryButton;
    engine::Ref<engine::CanvasGroup> _retryPopupCanvasGroup;

    // Keeps the action (a later failure replaces it) and shows the popup.
    void OnInternetErrorHandler(std::function<void()> retryAction);
    void ShowPopup(bool beShown);
    void UpdateAlphaValue(float value);
    void OnTapToRetry();
    bool HasRetry() const { return static_cast<bool>(_currentRetry); }

protected:
    // Finds the session that raises the event, once, when the popup starts.
    virtual void FindErrorSource() = 0;
    // The event of the session found; none once it is gone.
    virtual RetryEvent* ErrorEvent() const = 0;
    // A failure raised before this popup listened, shown when it starts; none by default.
    virtual std::function<void()> TakeUnheardRetry() { return nullptr; }

    void Start() override;
    void OnDestroy() override;

private:
    std::function<void()> _currentRetry;
    engine::Connection _retryClicks;
    engine::rx::EventToken _errorToken;
};
