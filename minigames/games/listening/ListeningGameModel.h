#pragma once

#include "engine/rx/ReactiveProperty.h"

#include <memory>
#include <string>
#include <vector>

struct GameData;
struct QnAListening;
struct QuestionAndAnswerData;

// The listening game's question list: its records as they are, in content order.
class ListeningGameModel {
public:
    using ReactiveString = engine::rx::ReactiveProperty<std::string>;

    explicit ListeningGameModel(std::shared_ptr<GameData> gameData);

    // The game's checked records (content order kept).
    void GetQuestionAnswerData(const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records);

    std::shared_ptr<ReactiveString> name;
    std::shared_ptr<ReactiveString> instructions;
    std::vector<std::shared_ptr<QnAListening>> questionAnswers;

private:
    std::shared_ptr<GameData> _gameData;
};
