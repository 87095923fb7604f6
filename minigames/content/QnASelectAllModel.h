#pragma once

#include "minigames/content/QuestionAnswerModel.h"
#include "minigames/content/ResponseReactiveProperty.h"

#include <memory>
#include <string>
#include <vector>

struct QnASelectAll;

// A select-all question: its right options and its wrong ones, kept apart.
class QnASelectAllModel : public QuestionAnswerModel {
public:
    explicit QnASelectAllModel(const QnASelectAll& record);

    // The first right option whose text is exactly the given one; none when there is none.
    std::shared_ptr<ResponseReactiveProperty> FindCorrectResponse(const std::string& content) const;
    // Whether a right option's text is exactly the given one (case counts).
    bool IsInCorrectResponse(const std::string& content) const;

    std::vector<std::shared_ptr<ResponseReactiveProperty>> correctResponses;
    std::vector<std::string> responses;
};
