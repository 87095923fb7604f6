#pragma once

#include "engine/rx/ReactiveProperty.h"
#include "minigames/frame/SelectRoundFeedbackModel.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The select-all questions of one key, each keyed by the game's own reactive question (the same
// object, not an equal text), in registration order.
class SelectFeedbackModel {
public:
    using Question = std::shared_ptr<engine::rx::ReactiveProperty<std::string>>;

    // The question's lines, or none when it is not registered.
    SelectRoundFeedbackModel* Find(const Question& question)
    {
        for (auto& [key, lines] : questions)
            if (key == question)
                return &lines;
        return nullptr;
    }

    std::vector<std::pair<Question, SelectRoundFeedbackModel>> questions;
};
