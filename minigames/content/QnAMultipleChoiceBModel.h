#pragma once

#include "minigames/content/QuestionAnswerModel.h"
#include "minigames/content/ResponseReactiveProperty.h"

#include <memory>
#include <vector>

struct QnAMultipleChoiceB;

// A four-tile question: the wrong answers, then the correct answer's own reactive text last,
// until RandomResponses shuffles them.
class QnAMultipleChoiceBModel : public QuestionAnswerModel {
public:
    explicit QnAMultipleChoiceBModel(const QnAMultipleChoiceB& record);

    // Fisher–Yates from the back on the engine's random integers.
    void RandomResponses();

    std::shared_ptr<ResponseReactiveProperty> correctResponse;
    std::vector<std::shared_ptr<ReactiveString>> responses;
};
