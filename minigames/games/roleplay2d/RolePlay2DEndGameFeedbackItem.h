#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

// One result row of the 2D role-play game: a round's number and its right and wrong counts.
class RolePlay2DEndGameFeedbackItem : public engine::Component {
public:
    engine::Ref<engine::Text> _roundNumber;
    engine::Ref<engine::Text> _numberCorrectAnswer;
    engine::Ref<engine::Text> _numberIncorrectAnswer;

    void UpdateInfo(int roundNumber, int correct, int inCorrect);
};
