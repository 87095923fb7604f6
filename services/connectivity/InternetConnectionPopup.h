#pragma once

#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/SceneSingleton.h"

// The no-connection popup: its retry button starts the probing again. The scene decides when it
// shows (for example on the reachability event).
class InternetConnectionPopup : public SceneSingleton<InternetConnectionPopup> {
public:
    static constexpr float kFadeTime = 0.25f;

    // Set in the scene.
    engine::Ref<engine::Button> _retryButton;
    engine::Ref<engine::CanvasGroup> _connectionPopupCanvasGroup;

    // Input follows at once; the transparency fades over a quarter second.
    void ShowPopup(bool beShown);
    void UpdateAlphaValue(float value);
    void OnTapToRetry();

protected:
    void OnEnable() override;

private:
    engine::Connection _retryClicks;
};
