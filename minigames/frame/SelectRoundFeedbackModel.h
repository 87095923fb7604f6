#pragma once

#include <memory>
#include <vector>

class FeedbackModel;

// The answer lines of one select-all question: those the trainee selected and those left out.
class SelectRoundFeedbackModel {
public:
    std::vector<std::shared_ptr<FeedbackModel>> selectedFeedbacks;
    std::vector<std::shared_ptr<FeedbackModel>> unselectFeedbacks;
};
