/*
 * Turns a tap into a recoloured button and a submitted answer. OnResponseSelected chooses the
 * colours by grade, and OnConfirmedResponse applies them before it submits.
 */
#include "roleplay/ResponseButtonPresenter.h"

void ResponseButtonPresenter::OnResponseSelected()
{
    // Without a grade the tap ends here: nothing is recoloured or submitted.
    auto grade = PickedGrade();
    if (!grade)
        return;
    // Grades other than B and C, None included, take the A colours.
    OnConfirmedResponse(*grade == ResponseIndex::AnswerB   ? _answerBColors
                        : *grade == ResponseIndex::AnswerC ? _answerCColors
                                                           : _answerAColors);
}

void ResponseButtonPresenter::OnConfirmedResponse(const ResponseColors& responseColors)
{
    OnChangeResponseColor(responseColors);
    SubmitPick();
}

void ResponseButtonPresenter::OnChangeResponseColor(const ResponseColors& responseColors)
{
    if (auto* border = _responseRadioBorder.Get())
        border->SetColor(responseColors.radioBorderColor);
    if (auto* fill = _responseRadioFill.Get())
        fill->SetColor(responseColors.radioFillColor);
    if (auto* background = _responseButtonImage.Get())
        background->SetColor(responseColors.buttonResponseColor);
}
