#pragma once

#include "minigames/content/QuestionAnswerModel.h"

#include <string>
#include <vector>

struct QnASortBubble;

// A bubble-sorting question: its three category names and copies of the texts of each. Its
// `question` stays none.
class QnASortBubbleModel : public QuestionAnswerModel {
public:
    explicit QnASortBubbleModel(const QnASortBubble& record);

    std::string context;
    std::string topBucket;
    std::string middleBucket;
    std::string bottomBucket;
    std::vector<std::string> topResponse;
    std::vector<std::string> middleResponse;
    std::vector<std::string> bottomResponse;
};
