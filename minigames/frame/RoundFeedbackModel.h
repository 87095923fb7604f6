#pragma once

#include <memory>
#include <vector>

class FeedbackModel;

// The answer lines stored under one key of a result screen.
class RoundFeedbackModel {
public:
    std::vector<std::shared_ptr<FeedbackModel>> feedbacks;
};
