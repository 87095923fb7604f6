#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Subscription.h"
#include "training/ports/IGuidelinesCoachMark.h"

#include <string>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
} // namespace engine
class GuidelinesMarkPresenter;

// The hint bubble over the carousel that points to the module's reading material: the first-visit
// form, or the try-again form with its alert. It names the module, fades out by itself after 4 s,
// and its button opens the Guidelines or the Briefs panel. Every close raises the close event once.
class GuidelinesCoachMarkPresenter : public engine::Component, public IGuidelinesCoachMark {
public:
    static constexpr double kShownSeconds = 4;
    static constexpr float kFadeSeconds = 0.5f;

    // Set by the scene.
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Button> _guidelinesButton;
    engine::Ref<engine::Text> _hintContent;
    engine::Ref<engine::Text> _tryAgainHintContent;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::GameObject> _alertGuidelineToolTip;
    // The pointer by the Guides button, which the first-visit form starts.
    engine::Ref<GuidelinesMarkPresenter> _guidelinesMark;

    engine::Signal<> CloseGuidelinesCoachMarkEvent;

    void Construct(bool isTryAgain) override;
    engine::Signal<>& CloseEvent() override { return CloseGuidelinesCoachMarkEvent; }
    void ShowHintContent();
    void ShowTryAgainHintContent();
    void RegistryEventHandler();
    void FadeAnimation();
    void CloseCoachMark();
    void ChangeToGuidelinesScreen();

protected:
    void OnDisable() override;

private:
    std::string _guidelineHintLocalizedValue;
    engine::rx::Subscription _timer;
    bool _registered{false};
    // Set from Construct to the close; a second close (the fade's end after a tap) raises nothing.
    bool _open{false};
};
