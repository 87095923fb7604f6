/*
 * Keeps an on/off flag that each tap flips, and recolours the button to match without submitting
 * anything.
 */
#include "roleplay/ResponseButtonPresenterV4.h"

void ResponseButtonPresenterV4::Start()
{
    IsOn = false;
    AnswerButtonBase::Start();
}

void ResponseButtonPresenterV4::OnResponseSelected()
{
    IsOn = !IsOn;
    OnChangeResponseColor();
}

void ResponseButtonPresenterV4::OnChangeResponseColor()
{
    AnswerButtonBase::OnChangeResponseColor(IsOn ? _selectedColor : _unselectedColor);
}
