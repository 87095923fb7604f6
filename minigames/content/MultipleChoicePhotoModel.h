#pragma once

#include "minigames/content/QnAMultipleChoiceImageModel.h"

#include <memory>
#include <vector>

struct GameData;
struct QuestionAndAnswerData;

// The question list of the photo multiple-choice game: the options keep their content order here.
class MultipleChoicePhotoModel {
public:
    using ReactiveString = engine::rx::ReactiveProperty<std::string>;

    explicit MultipleChoicePhotoModel(std::shared_ptr<GameData> gameData);

    // One question model per record, in content order (the game's checked records).
    void GetQuestionAnswerData(const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records);

    std::shared_ptr<ReactiveString> name;
    std::shared_ptr<ReactiveString> instructions;
    std::vector<std::shared_ptr<QnAMultipleChoiceImageModel>> questionAnswers;

private:
    std::shared_ptr<GameData> _gameData;
};
