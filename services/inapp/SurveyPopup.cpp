/*
 * Asks whether to open a survey and raises the form's address on a yes. Construct has to run
 * before the click, since it builds the address that OnOpentSurveyForm raises; Start connects the
 * buttons.
 */
#include "services/inapp/SurveyPopup.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/tween/Tween.h"
#include "services/inapp/UrlQueryBuilder.h"

using engine::tween::Tween;

void SurveyPopup::Construct(const SurveyPrompt& survey, const std::string& extUserId)
{
    if (auto* title = _title.Get())
        title->SetText(survey.Title);
    if (auto* content = _content.Get())
        content->SetText(survey.Content);
    // The user's id is added once here, so listeners get an address that is ready to open.
    _surveyFormUrl = UrlQueryBuilder(survey.FormUrl).Add("userId", extUserId).ToString();
    if (auto* yes = _yesButton.Get())
        if (auto* label = yes->GetComponentInChildren<engine::Text>())
            label->SetText(survey.SubmitLabel);
}

void SurveyPopup::Start()
{
    engine::Ref<SurveyPopup> self(this);
    if (auto* yes = _yesButton.Get())
        _yesClicks = yes->clicked().Connect([self] {
            if (auto* s = self.Get())
                s->OnOpentSurveyForm();
        });
    if (auto* background = _background.Get())
        _backgroundClicks = background->clicked().Connect([self] {
            if (auto* s = self.Get())
                engine::Destroy(s->gameObject());
        });
}

void SurveyPopup::OnOpentSurveyForm()
{
    // Raised before the popup is destroyed, as the event belongs to it. Without an address, yes
    // simply closes the prompt.
    if (!_surveyFormUrl.empty())
        ShowSurveyFormEvent.Raise(_surveyFormUrl);
    engine::Destroy(gameObject());
}

void SurveyPopup::ShowPopup(bool beShown)
{
    // Input switches at once, while the alpha takes kFadeTime to follow, so a popup being hidden
    // takes no more clicks.
    if (auto* group = _popupCanvasGroup.Get()) {
        group->SetInteractable(beShown);
        group->SetBlocksRaycasts(beShown);
    }
    // Ends a fade still running, or two tweens would set the same alpha.
    Tween::Stop(this);
    engine::Ref<SurveyPopup> self(this);
    Tween::Value<float>(this, beShown ? 0.f : 1.f, beShown ? 1.f : 0.f,
                        {kFadeTime, 0, engine::tween::EaseType::Linear}, [self](const float& v) {
                            if (auto* s = self.Get())
                                s->UpdateAlphaValue(v);
                        });
}

void SurveyPopup::UpdateAlphaValue(float value)
{
    if (auto* group = _popupCanvasGroup.Get())
        group->SetAlpha(value);
}
