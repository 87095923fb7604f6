#pragma once

#include "engine/rx/ReactiveProperty.h"
#include "model/records/SimFeedbackType.h"

#include <memory>
#include <optional>
#include <string>

// One answer line of a result screen; it never leaves the device. The texts are reactive so a
// row can follow later changes; a none text stays none, and a text the line does not carry is
// not made at all (reasoningPhrase of a quiz line).
class FeedbackModel {
public:
    using Text = std::optional<std::string>;
    using ReactiveText = engine::rx::ReactiveProperty<Text>;

    // A quiz line: a right answer usually comes without a correct answer (none).
    FeedbackModel(bool result, Text gamecontent, Text userselection, Text correct);
    // A role-play line, graded, with the reasoning behind the grade.
    FeedbackModel(SimFeedbackType result, Text gamecontent, Text userselection, Text correct, Text reasoning);

    bool selectionResult{false};
    SimFeedbackType simFeedbackType{SimFeedbackType::None};
    std::shared_ptr<ReactiveText> gameContent;
    std::shared_ptr<ReactiveText> userSelection;
    std::shared_ptr<ReactiveText> correctAnswer;
    std::shared_ptr<ReactiveText> reasoningPhrase;
};
