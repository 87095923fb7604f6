/*
 * Builds the run-time questions from the loaded records and wraps the game's name and instructions
 * as reactive strings, left empty when there is no game data.
 */
#include "minigames/games/bubbles/SortingBubbleModel.h"

#include "minigames/content/QnASortBubbleModel.h"
#include "model/records/GameData.h"
#include "model/records/QnASortBubble.h"

SortingBubbleModel::SortingBubbleModel(std::shared_ptr<GameData> gameData,
                                       const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records)
    : name{std::make_shared<ReactiveString>(gameData ? gameData->Name : std::string())},
      instructions{std::make_shared<ReactiveString>(gameData ? gameData->Instructions : std::string())},
      _gameData{std::move(gameData)}
{
    // Records of another type, and null ones, fail the cast and are skipped.
    for (const auto& record : records)
        if (auto typed = std::dynamic_pointer_cast<QnASortBubble>(record))
            questionAnswers.push_back(std::make_shared<QnASortBubbleModel>(*typed));
}
