#pragma once

#include "minigames/frame/RoundFeedbackModel.h"

#include <string>
#include <utility>
#include <vector>

// The answer lines of one key of a grouped result screen, per category, in the order the
// categories were registered.
class BubbleFeedbackModel {
public:
    std::vector<std::pair<std::string, RoundFeedbackModel>> categories;

    RoundFeedbackModel* Find(const std::string& category)
    {
        for (auto& [name, lines] : categories)
            if (name == category)
                return &lines;
        return nullptr;
    }
};
