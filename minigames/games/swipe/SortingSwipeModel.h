#pragma once

#include "engine/rx/ReactiveProperty.h"
#include "minigames/content/QnASortSwipeModel.h"

#include <memory>
#include <string>
#include <vector>

struct GameData;
struct QuestionAndAnswerData;

// The swipe-sorting game's questions, in content order.
class SortingSwipeModel {
public:
    using ReactiveString = engine::rx::ReactiveProperty<std::string>;

    explicit SortingSwipeModel(std::shared_ptr<GameData> gameData);

    // One question model per checked record, in content order.
    void GetQuestionAnswerData(const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records);

    std::shared_ptr<ReactiveString> name;
    std::shared_ptr<ReactiveString> instructions;
    std::vector<std::shared_ptr<QnASortSwipeModel>> questionAnswers;

private:
    std::shared_ptr<GameData> _gameData;
};
