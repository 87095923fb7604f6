/*
 * Declares a card whose timing, tween steps and free flag let a director overlap the exit of one
 * card with the entry of another.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

struct ContextScreenData;
class ContextSliderDirector;

// One briefing card. It slides in from the right with a screen, slides out to the left, then
// jumps back past the right edge and is free for the next screen.
class ContextInfoElement : public engine::Component {
public:
    static constexpr const char* kTAG = "ContextInfoElement";
    static constexpr float kAppearDelay = 0.01f;
    static constexpr float kAppearSeconds = 0.5f;
    // The leaving card starts at 0.25 s and is out at 0.6 s, while the arriving one is in place at
    // 0.51 s.
    static constexpr float kDisappearDelay = 0.25f;
    static constexpr float kDisappearSeconds = 0.35f;
    // With the exit before it, the reset ends 0.25 + 0.35 + 0.1 + 0.1 = 0.8 s after Disapear.
    static constexpr float kResetDelay = 0.1f;
    static constexpr float kResetSeconds = 0.1f;

    engine::Ref<engine::Text> _contextInfo;
    engine::Ref<engine::Image> _contextImage;
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<ContextSliderDirector> _director;

    bool IsFree() const { return _isFree; }
    void SetIsFree(bool free) { _isFree = free; }

    void Appear(const ContextScreenData* contextData);
    void Disapear();
    void UpdateInfo(const ContextScreenData* contextData);
    void ResetData();
    void ContinueButtonClicked();
    void OnUpdatePosition(float value);
    void OnFinishedAppear();
    void OnFinishedResetData();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The completion step may start another move, as ResetData does.
    void MoveTo(float x, float time, float delay, bool easeOut, void (ContextInfoElement::*onComplete)());
    void ShowContinue(bool show);

    // Cleared when Appear starts and set when the reset move ends; a card on its way out is not
    // free yet.
    bool _isFree{true};
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Connection _continue;
};
