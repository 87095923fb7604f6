/*
 * Copies one matching record into reactive form; a record without a response gets a default
 * ResponseData, so `response` is non-null after construction.
 */
#include "minigames/content/QnAMatchingModel.h"

#include "model/records/QnAMatching.h"

QnAMatchingModel::QnAMatchingModel(const QnAMatching& record)
    : response{std::make_shared<ResponseReactiveProperty>(record.Response ? *record.Response
                                                                          : ResponseData{})},
      questionNumber{record.QuestionNumber}
{
    question = std::make_shared<ReactiveString>(record.Question);
    contentfulId = record.ContentfulId;
}
