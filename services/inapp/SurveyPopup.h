#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "services/shell/ports/SurveyPrompt.h"

#include <string>

// The module survey prompt: yes opens the survey form for this trainee, the background closes it.
class SurveyPopup : public engine::Component {
public:
    static constexpr float kFadeTime = 0.25f;

    // Set in the scene.
    engine::Ref<engine::CanvasGroup> _popupCanvasGroup;
    engine::Ref<engine::Button> _background;
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Text> _content;
    engine::Ref<engine::Button> _yesButton;

    // Raised with the form URL.
    engine::rx::Event<std::string> ShowSurveyFormEvent;

    // The form URL is the survey's form address with "userId" added to its query, escaped.
    void Construct(const SurveyPrompt& survey, const std::string& extUserId);
    const std::string& surveyFormUrl() const { return _surveyFormUrl; }
    void ShowPopup(bool beShown);
    void OnOpenSurveyPopup() { ShowPopup(true); }
    void OnOpentSurveyForm();
    void UpdateAlphaValue(float value);

protected:
    void Start() override;

private:
    std::string _surveyFormUrl;
    engine::Connection _yesClicks;
    engine::Connection _backgroundClicks;
};
