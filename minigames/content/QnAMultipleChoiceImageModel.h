#pragma once

#include "minigames/content/QuestionAnswerModel.h"
#include "minigames/content/ResponseReactiveProperty.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}
struct QnAMultipleChoiceImage;

// A photo multiple-choice question: its wrong answers with their pictures and position numbers.
// The correct answer is kept apart; the game adds it to the options when it shows the question.
class QnAMultipleChoiceImageModel : public QuestionAnswerModel {
public:
    explicit QnAMultipleChoiceImageModel(const QnAMultipleChoiceImage& record);

    std::string context;
    std::shared_ptr<ResponseReactiveProperty> correctResponse;
    std::vector<std::shared_ptr<ResponseReactiveProperty>> responses;
    std::shared_ptr<engine::Sprite> contextIllustrate;
};
