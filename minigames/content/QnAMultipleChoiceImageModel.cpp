/*
 * Copies a photo question's record into reactive options, keeping the correct answer outside
 * `responses`.
 */
#include "minigames/content/QnAMultipleChoiceImageModel.h"

#include "engine/render/Sprite.h"
#include "model/records/QnAMultipleChoiceImage.h"

QnAMultipleChoiceImageModel::QnAMultipleChoiceImageModel(const QnAMultipleChoiceImage& record)
    : context{record.Context}
{
    question = std::make_shared<ReactiveString>(record.Question);
    contentfulId = record.ContentfulId;
    // A missing correct answer becomes a default ResponseData, so this pointer is set either way.
    correctResponse = std::make_shared<ResponseReactiveProperty>(
        record.CorrectResponse ? *record.CorrectResponse : ResponseData{});
    // Null entries are dropped, so the list may be shorter than the record's.
    for (const auto& wrong : record.Responses)
        if (wrong)
            responses.push_back(std::make_shared<ResponseReactiveProperty>(*wrong));
    contextIllustrate = record.ContextImage ? record.ContextImage->Sprite() : nullptr;
}
