/*
 * Keeps a 2D role-play game's texts and collects its steps, dropping the records of another type.
 */
#include "minigames/games/roleplay2d/Roleplay2DGameModel.h"

#include "engine/Debug.h"
#include "model/records/GameData.h"
#include "model/records/QnA2DRolePlayGame.h"

// Members are initialised in declaration order, and _gameData is declared last, so both texts are
// read before the pointer is moved away.
Roleplay2DGameModel::Roleplay2DGameModel(std::shared_ptr<GameData> gameData)
    : name{std::make_shared<ReactiveString>(gameData ? gameData->Name : std::string())},
      instructions{std::make_shared<ReactiveString>(gameData ? gameData->Instructions : std::string())},
      _gameData{std::move(gameData)}
{}

void Roleplay2DGameModel::GetQuestionAnswerData(
    const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records)
{
    for (const auto& record : records) {
        // A null record also fails the cast and is skipped.
        auto step = std::dynamic_pointer_cast<QnA2DRolePlayGame>(record);
        if (!step) {
            engine::Debug::LogWarning("Roleplay2DGameModel: a step is not a 2D role-play record");
            continue;
        }
        questionAnswers.push_back(std::move(step));
    }
}
