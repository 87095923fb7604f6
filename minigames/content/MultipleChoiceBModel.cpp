/*
 * Builds the question list in two steps: construction publishes the name and instructions, then
 * GetQuestionAnswerData converts and shuffles the records it is given.
 */
#include "minigames/content/MultipleChoiceBModel.h"

#include "engine/Debug.h"
#include "model/records/GameData.h"
#include "model/records/QnAMultipleChoiceB.h"

// The texts are read before gameData is moved from, because _gameData is declared last and members
// initialise in declaration order.
MultipleChoiceBModel::MultipleChoiceBModel(std::shared_ptr<GameData> gameData)
    : name{std::make_shared<ReactiveString>(gameData ? gameData->Name : std::string())},
      instructions{std::make_shared<ReactiveString>(gameData ? gameData->Instructions : std::string())},
      _gameData{std::move(gameData)}
{}

void MultipleChoiceBModel::GetQuestionAnswerData(
    const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records)
{
    for (const auto& record : records) {
        // A null record also casts to null, so it is skipped with the same warning.
        auto* typed = dynamic_cast<const QnAMultipleChoiceB*>(record.get());
        if (!typed) {
            engine::Debug::LogWarning("MultipleChoiceBModel: a question is not a four-tile record");
            continue;
        }
        auto model = std::make_shared<QnAMultipleChoiceBModel>(*typed);
        model->RandomResponses();
        questionAnswers.push_back(std::move(model));
    }
}
