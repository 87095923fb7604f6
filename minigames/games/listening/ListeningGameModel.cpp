/*
 * Keeps the game's title and instructions as reactive values and narrows the records to the
 * listening type, so the presenter can index one typed list.
 */
#include "minigames/games/listening/ListeningGameModel.h"

#include "engine/Debug.h"
#include "model/records/GameData.h"
#include "model/records/QnAListening.h"

ListeningGameModel::ListeningGameModel(std::shared_ptr<GameData> gameData)
    : name{std::make_shared<ReactiveString>(gameData ? gameData->Name : std::string())},
      instructions{std::make_shared<ReactiveString>(gameData ? gameData->Instructions : std::string())},
      _gameData{std::move(gameData)}
{}

void ListeningGameModel::GetQuestionAnswerData(
    const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records)
{
    // Appends without clearing, and a skipped record leaves no gap: listening, other, listening
    // gives indexes 0 and 1.
    for (const auto& record : records) {
        auto listening = std::dynamic_pointer_cast<QnAListening>(record);
        if (!listening) {
            engine::Debug::LogWarning("ListeningGameModel: a question is not a listening record");
            continue;
        }
        questionAnswers.push_back(std::move(listening));
    }
}
