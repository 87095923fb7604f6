/*
 * Keeps the select-all game's texts and wraps its records in question models for the presenter.
 */
#include "minigames/games/selectall/SelectAllModel.h"

#include "engine/Debug.h"
#include "model/records/GameData.h"
#include "model/records/QnASelectAll.h"

// The texts are read before gameData is moved, because _gameData is declared last and so
// initialised last.
SelectAllModel::SelectAllModel(std::shared_ptr<GameData> gameData)
    : name{std::make_shared<ReactiveString>(gameData ? gameData->Name : std::string())},
      instructions{std::make_shared<ReactiveString>(gameData ? gameData->Instructions : std::string())},
      _gameData{std::move(gameData)}
{}

void SelectAllModel::GetQuestionAnswerData(const std::vector<std::shared_ptr<QuestionAndAnswerData>>& records)
{
    for (const auto& record : records) {
        // A null record gives a null cast, so it is skipped with the same warning as a record of
        // another type.
        auto* typed = dynamic_cast<const QnASelectAll*>(record.get());
        if (!typed) {
            engine::Debug::LogWarning("SelectAllModel: a question is not a select-all record");
            continue;
        }
        questionAnswers.push_back(std::make_shared<QnASelectAllModel>(*typed));
    }
}
