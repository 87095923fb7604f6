/*
 * Wraps photo records in question models and appends them to the list, with no shuffling step.
 */
#include "minigames/content/MultipleChoicePhotoModel.h"

#include "engine/Debug.h"
#include "model/records/GameData.h"
#include "model/records/QnAMultipleChoiceImage.h"

// Keep _gameData the last member: the two texts must be read before the pointer is moved away.
MultipleChoicePhotoModel::MultipleChoicePhotoModel(std::shared_ptr<GameData> gameData)
    : name{std::make_shared<ReactiveString>(gameData ? gameData->Name : std::string())},
      instructions{std::make_shared<ReactiveString>(gameData ? gameData->Instructions : std::string())},
      _gameData{std::move(gameData)}
{}

void MultipleChoicePhotoModel::GetQuestionAnswerData(
    const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records)
{
    for (const auto& record : records) {
        auto* typed = dynamic_cast<const QnAMultipleChoiceImage*>(record.get());
        // Wrong kinds and null records are dropped, so an index in questionAnswers can be lower
        // than the record's own.
        if (!typed) {
            engine::Debug::LogWarning(
                "MultipleChoicePhotoModel: a question is not a photo multiple-choice record");
            continue;
        }
        auto model = std::make_shared<QnAMultipleChoiceImageModel>(*typed);
        questionAnswers.push_back(std::move(model));
    }
}
