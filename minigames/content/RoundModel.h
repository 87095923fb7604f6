#pragma once

#include "minigames/content/QuestionAnswerModel.h"

#include <memory>
#include <string>
#include <vector>

// One round of the matching game: its pairs, in content order.
class RoundModel {
public:
    std::string roundId;
    std::vector<std::shared_ptr<QuestionAnswerModel>> questionAndAnswers;

    // The first pair whose question is exactly this text (ordinal), or none.
    std::shared_ptr<QuestionAnswerModel> FindQuestionAnswer(const std::string& question) const;
    // Its index in the round, or -1.
    int IndexOf(const std::shared_ptr<QuestionAnswerModel>& pair) const;
};
