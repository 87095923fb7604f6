/*
 * Builds both sides of a swipe question from one record, passing each response list through the
 * same conversion.
 */
#include "minigames/content/QnASortSwipeModel.h"

#include "engine/render/Sprite.h"
#include "model/records/QnASortSwipe.h"

namespace {

// Keeps the order of the responses but leaves out null ones, so both result lists hold only usable
// pointers.
std::vector<std::shared_ptr<ResponseReactiveProperty>> Options(const ResponseList& responses)
{
    std::vector<std::shared_ptr<ResponseReactiveProperty>> options;
    for (const auto& response : responses)
        if (response)
            options.push_back(std::make_shared<ResponseReactiveProperty>(*response));
    return options;
}

} // namespace

// The context picture is null when the record has none, so users of contextIllustrate must check
// it.
QnASortSwipeModel::QnASortSwipeModel(const QnASortSwipe& record)
    : context{record.Context}, inputLeft{record.InputLeft}, inputRight{record.InputRight},
      leftResponse{Options(record.LeftResponse)}, rightResponse{Options(record.RightResponse)},
      contextIllustrate{record.ContextImage ? record.ContextImage->Sprite() : nullptr}
{
    question = std::make_shared<ReactiveString>(record.Question);
    contentfulId = record.ContentfulId;
}
