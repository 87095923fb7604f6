#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rx/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

// What the two replay popups share: a canvas group that fades in and out over a quarter second
// and takes input only while shown, and a cancel button that hides it.
class MissionPopupPresenter : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Button> _cancelButton;

    virtual void ShowPopup(bool beShown);
    void UpdateAlphaValue(float value);
    void OnCancel() { ShowPopup(false); }
    bool IsShown() const { return _shown; }

protected:
    void Start() override;
    void OnDestroy() override;
    // Subscribes the popup's handler to its session event; the token is removed on destroy.
    virtual engine::rx::EventToken Subscribe() = 0;
    virtual void Unsubscribe(engine::rx::EventToken token) = 0;

private:
    engine::rx::EventToken _token{};
    bool _shown{false};
};
