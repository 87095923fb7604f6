#pragma once

#include "minigames/content/QnAMultipleChoiceModel.h"

#include <memory>
#include <vector>

struct GameData;
struct QuestionAndAnswerData;

// The question list of the text multiple-choice game.
class MultipleChoiceModel {
public:
    using ReactiveString = engine::rx::ReactiveProperty<std::string>;

    explicit MultipleChoiceModel(std::shared_ptr<GameData> gameData);

    // One shuffled question model per record of the game, in content order.
    void GetQuestionAnswerData();
    // The same from a checked subset of the game's records (content order kept).
    void GetQuestionAnswerData(const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records);

    std::shared_ptr<ReactiveString> name;
    std::shared_ptr<ReactiveString> instructions;
    std::vector<std::shared_ptr<QnAMultipleChoiceModel>> questionAnswers;

private:
    std::shared_ptr<GameData> _gameData;
};
