/*
 * Looks up a round's pairs by question text or by pointer.
 */
#include "minigames/content/RoundModel.h"

#include <algorithm>

std::shared_ptr<QuestionAnswerModel> RoundModel::FindQuestionAnswer(const std::string& question) const
{
    // Null pairs and pairs without a question are passed over.
    for (const auto& pair : questionAndAnswers)
        if (pair && pair->question && pair->question->Value() == question)
            return pair;
    return nullptr;
}

int RoundModel::IndexOf(const std::shared_ptr<QuestionAnswerModel>& pair) const
{
    auto found = std::find(questionAndAnswers.begin(), questionAndAnswers.end(), pair);
    // A null argument gives -1 even if the list holds a null entry.
    return pair && found != questionAndAnswers.end() ? static_cast<int>(found - questionAndAnswers.begin())
                                                     : -1;
}
