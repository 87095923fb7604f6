/*
 * Handles a tap by recolouring the button, submitting the pick and then starting the sound for its
 * grade. A tap without a grade does none of these.
 */
#include "roleplay/ResponseButtonPresenterV2.h"

#include "engine/GameObject.h"
#include "services/audio/AudioManager.h"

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
    // Takes AnswerA and also None, so a value without its own case looks and sounds like A.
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
