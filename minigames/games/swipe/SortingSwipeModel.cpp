/*
 * Turns the checked content records into the question models that the swipe presenter steps
 * through.
 */
#include "minigames/games/swipe/SortingSwipeModel.h"

#include "model/records/GameData.h"
#include "model/records/QnASortSwipe.h"

// The move must stay last: the name and instructions initialisers still read gameData, and members
// are initialised in their declared order, with _gameData at the end.
SortingSwipeModel::SortingSwipeModel(std::shared_ptr<GameData> gameData)
    : name{std::make_shared<ReactiveString>(gameData ? gameData->Name : std::string())},
      instructions{std::make_shared<ReactiveString>(gameData ? gameData->Instructions : std::string())},
      _gameData{std::move(gameData)}
{}

// Appends without clearing, so a second call would add to the first. Null records and those of
// another type fail the cast and are left out.
void SortingSwipeModel::GetQuestionAnswerData(
    const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records)
{
    for (const auto& record : records)
        if (auto* typed = dynamic_cast<const QnASortSwipe*>(record.get()))
            questionAnswers.push_back(std::make_shared<QnASortSwipeModel>(*typed));
}
