#pragma once

#include "minigames/content/QuestionAnswerModel.h"
#include "minigames/content/ResponseReactiveProperty.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}
struct QnASortSwipe;

// A swipe-sorting question: the two category names and the responses that belong to each side,
// with their pictures, and an optional context.
class QnASortSwipeModel : public QuestionAnswerModel {
public:
    explicit QnASortSwipeModel(const QnASortSwipe& record);

    std::string context;
    std::string inputLeft;
    std::string inputRight;
    std::vector<std::shared_ptr<ResponseReactiveProperty>> leftResponse;
    std::vector<std::shared_ptr<ResponseReactiveProperty>> rightResponse;
    std::shared_ptr<engine::Sprite> contextIllustrate;
};
