#pragma once

#include "minigames/content/QuestionAnswerModel.h"
#include "minigames/content/ResponseReactiveProperty.h"

#include <memory>

struct QnAMatching;

// One pair of the matching game: the benefit (`question`) and the feature that belongs to it
// (`response.answer`), with the pair's explanation (`response.feedback`).
class QnAMatchingModel : public QuestionAnswerModel {
public:
    explicit QnAMatchingModel(const QnAMatching& record);

    std::shared_ptr<ResponseReactiveProperty> response;
    int questionNumber{0};
};
