/*
 * Holds the game's reactive texts and its list of question models, all filled once by the
 * constructor.
 */
#pragma once

#include "engine/rx/ReactiveProperty.h"

#include <memory>
#include <string>
#include <vector>

struct GameData;
struct QuestionAndAnswerData;
class QnASortBubbleModel;

// The bubble-sorting game's questions, one run-time model per checked record, in content order.
class SortingBubbleModel {
public:
    using ReactiveString = engine::rx::ReactiveProperty<std::string>;

    SortingBubbleModel(std::shared_ptr<GameData> gameData,
                       const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records);

    std::shared_ptr<ReactiveString> name;
    std::shared_ptr<ReactiveString> instructions;
    std::vector<std::shared_ptr<QnASortBubbleModel>> questionAnswers;

private:
    // Keep this declared after `name` and `instructions`: members initialise in declaration order,
    // and the constructor moves its parameter in here after reading both.
    std::shared_ptr<GameData> _gameData;
};
