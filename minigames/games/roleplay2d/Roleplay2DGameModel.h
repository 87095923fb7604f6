#pragma once

#include "engine/rx/ReactiveProperty.h"

#include <memory>
#include <string>
#include <vector>

struct GameData;
struct QnA2DRolePlayGame;
struct QuestionAndAnswerData;

// The 2D role-play game's steps: its records as they are, in content order.
class Roleplay2DGameModel {
public:
    using ReactiveString = engine::rx::ReactiveProperty<std::string>;

    explicit Roleplay2DGameModel(std::shared_ptr<GameData> gameData);

    // The game's checked records (content order kept).
    void GetQuestionAnswerData(const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records);

    std::shared_ptr<ReactiveString> name;
    std::shared_ptr<ReactiveString> instructions;
    std::vector<std::shared_ptr<QnA2DRolePlayGame>> questionAnswers;
    int totalRound{0};

private:
    std::shared_ptr<GameData> _gameData;
};
