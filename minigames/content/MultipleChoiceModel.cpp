/*
 * Converts text records into shuffled question models, either from the game data kept at
 * construction or from a list the caller passes; both routes end in the same loop.
 */
#include "minigames/content/MultipleChoiceModel.h"

#include "engine/Debug.h"
#include "model/records/GameData.h"

MultipleChoiceModel::MultipleChoiceModel(std::shared_ptr<GameData> gameData)
    : name{std::make_shared<ReactiveString>(gameData ? gameData->Name : std::string())},
      instructions{std::make_shared<ReactiveString>(gameData ? gameData->Instructions : std::string())},
      _gameData{std::move(gameData)}
{}

void MultipleChoiceModel::GetQuestionAnswerData()
{
    // Without game data the list is left as it is.
    if (_gameData)
        GetQuestionAnswerData(_gameData->QuestionsAnswers);
}

void MultipleChoiceModel::GetQuestionAnswerData(
    const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records)
{
    // Models are appended and nothing is cleared, so a second call adds the questions again behind
    // the first set.
    for (const auto& record : records) {
        auto* text = dynamic_cast<const QnAMultipleChoiceText*>(record.get());
        if (!text) {
            engine::Debug::LogWarning("MultipleChoiceModel: a question is not a text multiple-choice record");
            continue;
        }
        auto model = std::make_shared<QnAMultipleChoiceModel>(*text);
        model->RandomResponses();
        questionAnswers.push_back(std::move(model));
    }
}
