#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "services/shell/ports/ConnectionErrorSource.h"

#include <functional>

// The popup of the "Login" scene that shows a connection failure of the token renewal at start
// and holds the step to run again; its retry button runs it and fades the popup out.
class RetryInternetConnectionPopup : public engine::Component {
public:
    static constexpr float kFadeTime = 0.25f;

    // Set in the scene.
    engine::Ref<engine::Button> _retryButton;
    engine::Ref<engine::CanvasGroup> _retryPopupCanvasGroup;
    // The session; found among the loaded scenes when not set.
    engine::Ref<ConnectionErrorSource> Session;

    // Keeps the action (a later failure replaces it) and shows the popup.
    void OnInternetErrorHandler(std::function<void()> retryAction);
    void ShowPopup(bool beShown);
    void UpdateAlphaValue(float value);
    void OnTapToRetry();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::function<void()> _currentRetry;
    engine::Connection _retryClicks;
    engine::rx::EventToken _errorToken;
};
