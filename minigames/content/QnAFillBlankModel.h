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
struct QnAFillInTheBlank;

// A fill-in-the-blank question: the sentence, the right word of each blank in blank order, the
// wrong words, and the context shown before it.
class QnAFillBlankModel : public QuestionAnswerModel {
public:
    explicit QnAFillBlankModel(const QnAFillInTheBlank& record);

    // None when the record has no context text.
    std::optional<std::string> context;
    std::string shortContext;
    std::vector<std::string> responses;
    std::vector<std::shared_ptr<ResponseReactiveProperty>> correctResponses;
    std::shared_ptr<engine::Sprite> contextIllustrate;
};
