/*
 * Separates the tap from the submit: the tap only starts the recolouring, and the icon-scaling
 * callback later submits through OnComplete.
 */
#include "roleplay/ResponseUserChoiceButton.h"

#include "platform/dialogue/Runtime.h"

void ResponseUserChoiceButton::OnResponseSelected()
{
    OnConfirmedResponse(_answerColor);
}

void ResponseUserChoiceButton::OnConfirmedResponse(const ResponseColorsV2& responseColors)
{
    OnChangeResponseColor(responseColors);
}

void ResponseUserChoiceButton::OnCompleteIconScaling()
{
    // The first half's end (the pulse count is 0 until it is counted) submits.
    if (_pingpongCount == 0)
        OnComplete();
    AnswerButtonBase::OnCompleteIconScaling();
}

void ResponseUserChoiceButton::OnComplete()
{
    if (_submitted)
        return;
    // Set before submitting, so a call arriving during SubmitPick returns at once. It is not reset
    // here, so one button submits once.
    _submitted = true;
    SubmitPick();
    if (auto* runtime = dialogue::Runtime::Instance())
        runtime->PlaySequence("Continue()@0.01");
}
