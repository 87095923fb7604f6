#pragma once

#include "minigames/content/QnASelectAllModel.h"

#include <memory>
#include <vector>

struct GameData;
struct QuestionAndAnswerData;

// The question list of the select-all game, in content order.
class SelectAllModel {
public:
    using ReactiveString = engine::rx::ReactiveProperty<std::string>;

    explicit SelectAllModel(std::shared_ptr<GameData> gameData);

    // One question model per record (the game's checked records).
    void GetQuestionAnswerData(const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records);

    std::shared_ptr<ReactiveString> name;
    std::shared_ptr<ReactiveString> instructions;
    std::vector<std::shared_ptr<QnASelectAllModel>> questionAnswers;

private:
    std::shared_ptr<GameData> _gameData;
};
