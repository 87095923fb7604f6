#pragma once

#include "minigames/content/QnAMultipleChoiceBModel.h"

#include <memory>
#include <vector>

struct GameData;
struct QuestionAndAnswerData;

// The question list of the four-tile game: each question's options shuffled once, when it is built.
class MultipleChoiceBModel {
public:
    using ReactiveString = engine::rx::ReactiveProperty<std::string>;

    explicit MultipleChoiceBModel(std::shared_ptr<GameData> gameData);

    // One question model per record, in content order (the game's checked records).
    void GetQuestionAnswerData(const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records);

    std::shared_ptr<ReactiveString> name;
    std::shared_ptr<ReactiveString> instructions;
    std::vector<std::shared_ptr<QnAMultipleChoiceBModel>> questionAnswers;

private:
    std::shared_ptr<GameData> _gameData;
};
