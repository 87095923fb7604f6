#pragma once

#include "minigames/content/QuestionAnswerModel.h"
#include "minigames/content/ResponseReactiveProperty.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}
struct QnAMultipleChoiceText;

// A text multiple-choice question: the wrong answers, then the correct answer's own reactive text
// last, until RandomResponses shuffles them.
class QnAMultipleChoiceModel : public QuestionAnswerModel {
public:
    explicit QnAMultipleChoiceModel(const QnAMultipleChoiceText& record);

    // Fisher–Yates from the back on the engine's random integers.
    void RandomResponses();

    std::optional<std::string> context;
    std::string shortContext;
    std::shared_ptr<ResponseReactiveProperty> correctResponse;
    std::vector<std::shared_ptr<ReactiveString>> responses;
    std::shared_ptr<engine::Sprite> contextIllustrate;
};
