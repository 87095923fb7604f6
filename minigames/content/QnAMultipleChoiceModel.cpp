/*
 * Builds a text question's options and mixes them in place.
 */
#include "minigames/content/QnAMultipleChoiceModel.h"

#include "engine/Random.h"
#include "engine/render/Sprite.h"
#include "foundation/ListExtensions.h"
#include "model/records/QnAMultipleChoiceText.h"

QnAMultipleChoiceModel::QnAMultipleChoiceModel(const QnAMultipleChoiceText& record)
    : context{record.Context}, shortContext{record.ShortContext}
{
    question = std::make_shared<ReactiveString>(record.Question);
    contentfulId = record.ContentfulId;
    correctResponse = std::make_shared<ResponseReactiveProperty>(
        record.CorrectResponse ? *record.CorrectResponse : ResponseData{});
    for (const auto& wrong : record.Responses)
        responses.push_back(std::make_shared<ReactiveString>(wrong));
    // Shares the correct answer's text object, so its identity survives the shuffle.
    responses.push_back(correctResponse->answer);
    contextIllustrate = record.ContextImage ? record.ContextImage->Sprite() : nullptr;
}

void QnAMultipleChoiceModel::RandomResponses()
{
    // The test comes before the decrement: four options give k = 3, 2, 1, and an empty list never
    // enters the loop.
    for (size_t k = responses.size(); k-- > 1;) {
        // The +1 lets j equal k, so an option may also stay where it is.
        auto j = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(k) + 1));
        ListExtensions::Swap(responses, k, j);
    }
}
