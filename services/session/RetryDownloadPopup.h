#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

#include <functional>

class PersistentService;

// The popup of the "Main" scene that shows a failed download and holds the step to run again;
// its retry button runs it and fades the popup out.
class RetryDownloadPopup : public engine::Component {
public:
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
    void Start() override;
    void OnDestroy() override;

private:
    std::function<void()> _currentRetry;
    engine::Connection _retryClicks;
    engine::Ref<PersistentService> _session;
    engine::rx::EventToken _errorToken;
};
