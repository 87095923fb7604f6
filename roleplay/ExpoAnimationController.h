#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace dialogue {
class SubtitlePanel;
}

// The exposition panel of the mission conversation: it fades in when shown, and on continue it
// grows or shrinks to the height of the menu that follows before it hides.
class ExpoAnimationController : public engine::Component {
public:
    static constexpr float defaultHeight = 840.0f;
    static constexpr float defaultMultichoiceMenuHeight = 667.0f;
    static constexpr float kFadeDelay = 0.05f;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kHideSeconds = 0.25f;

    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::RectTransform> _rectResponseUserChoice;
    engine::Ref<engine::RectTransform> _rectResponseButton;
    // The line panel whose continue the button stands for.
    engine::Ref<dialogue::SubtitlePanel> _subtitlePanel;

    // The links out of the exposition entry and the title of the entry its first link leads to.
    void UpdateInfo(int numberNextLinks, const std::string& nextTitle);
    void OnContinueButtonClick();
    float DeltaHeight() const { return _deltaHeight; }
    float Height() const;

protected:
    void Start() override;
    void OnEnable() override;

private:
    void SetHeight(float height);
    void SetCanvasGroupAlpha(float alpha);

    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    int _numberNextLinks{0};
    float _deltaHeight{0};
    engine::Connection _clicked;
};
