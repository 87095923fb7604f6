#include "roleplay/ResponseButtonPresenterV2.h"

#include "engine/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UiTween.h"
#include "services/audio/AudioManager.h"

using engine::tween::EaseType;
using engine::tween::LoopType;

void ResponseButtonPresenterV2::OnResponseSelected()
{
    auto grade = PickedGrade();
    if (!grade)
        return;
    switch (*grade) {
    case ResponseIndex::AnswerB:
        OnConfirmedResponse(_answerBColor);
        AudioManager::PlaySFX(_answerBAudio, true);
        break;
    case ResponseIndex::AnswerC:
        OnConfirmedResponse(_answerCColor);
        AudioManager::PlaySFX(_answerCAudio, true);
        break;
    default:
        OnConfirmedResponse(_answerAColor);
        AudioManager::PlaySFX(_answerAAudio, true);
        break;
    }
}

void ResponseButtonPresenterV2::OnConfirmedResponse(const ResponseColorsV2& responseColors)
{
    OnChangeResponseColor(responseColors);
    SubmitPick();
}

void ResponseButtonPresenterV2::OnChangeResponseColor(const ResponseColorsV2& responseColors)
{
    if (auto* border = _responseRadioBorder.Get())
        border->SetColor(responseColors.radioBorderColor);
    if (auto* fill = _responseRadioFill.Get())
        fill->SetColor(responseColors.radioFillColor);
    if (auto* icon = _reponseIconImage.Get()) {
        icon->SetSprite(responseColors.iconResponse);
        icon->SetNativeSize();
        engine::tween::UiTween::FadeTo(icon, 1, {kIconFadeSeconds, 0, EaseType::Linear});
    }
    // The ring grows once and shrinks back once: the second half's end pauses the pulse.
    _pingpongCount = 0;
    engine::tween::Tween::Value<float>(
        this, 1.0f, kPulseScale, {kPulseHalfSeconds, 0, EaseType::Linear, LoopType::PingPong},
        [this](const float& value) { OnUpdateIconScaling(value); }, [this] { OnCompleteIconScaling(); });
}

void ResponseButtonPresenterV2::OnUpdateIconScaling(float value)
{
    if (auto* border = _responseRadioBorder.Get())
        border->transform()->SetLocalScale({value, value, 0});
}

void ResponseButtonPresenterV2::OnCompleteIconScaling()
{
    if (++_pingpongCount < 2)
        return;
    engine::tween::Tween::Pause(this);
    _pingpongCount = 0;
}
