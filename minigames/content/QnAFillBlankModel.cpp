#include "minigames/content/QnAFillBlankModel.h"

#include "engine/render/Sprite.h"
#include "model/records/QnAFillInTheBlank.h"

QnAFillBlankModel::QnAFillBlankModel(const QnAFillInTheBlank& record)
    : shortContext{record.ShortContext}, responses{record.Responses}
{
    question = std::make_shared<ReactiveString>(record.Question);
    contentfulId = record.ContentfulId;
    // The record's context is a plain text: an empty one means the question has none.
    if (!record.Context.empty())
        context = record.Context;
    for (const auto& right : record.CorrectResponses)
        if (right)
            correctResponses.push_back(std::make_shared<ResponseReactiveProperty>(*right));
    contextIllustrate = record.ContextImage ? record.ContextImage->Sprite() : nullptr;
}
