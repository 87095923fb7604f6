/*
 * Builds one shuffle-ready option list from a record's wrong and correct answers.
 */
#include "minigames/content/QnAMultipleChoiceBModel.h"

#include "minigames/content/ShuffleResponses.h"
#include "model/records/QnAMultipleChoiceB.h"

QnAMultipleChoiceBModel::QnAMultipleChoiceBModel(const QnAMultipleChoiceB& record)
{
    question = std::make_shared<ReactiveString>(record.Question);
    contentfulId = record.ContentfulId;
    correctResponse = std::make_shared<ResponseReactiveProperty>(
        record.CorrectResponse ? *record.CorrectResponse : ResponseData{});
    for (const auto& wrong : record.Responses)
        responses.push_back(std::make_shared<ReactiveString>(wrong));
    // This is the same object as correctResponse->answer, not a copy, so the correct option can
    // still be found by pointer after shuffling.
    responses.push_back(correctResponse->answer);
}

void QnAMultipleChoiceBModel::RandomResponses()
{
    ShuffleResponses(responses);
}
