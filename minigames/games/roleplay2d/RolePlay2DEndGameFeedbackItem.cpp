/*
 * Writes a round's number and its two counts as plain numbers into whichever of the three texts
 * are set; the round number is shown as given, so the caller counts from 1.
 */
#include "minigames/games/roleplay2d/RolePlay2DEndGameFeedbackItem.h"

#include <string>

void RolePlay2DEndGameFeedbackItem::UpdateInfo(int roundNumber, int correct, int inCorrect)
{
    if (auto* text = _roundNumber.Get())
        text->SetText(std::to_string(roundNumber));
    if (auto* text = _numberCorrectAnswer.Get())
        text->SetText(std::to_string(correct));
    if (auto* text = _numberIncorrectAnswer.Get())
        text->SetText(std::to_string(inCorrect));
}
