/*
 * Copies a game's name and instructions into observable values and turns its round records into
 * the models the presenter plays.
 */
#include "minigames/games/matching/MatchingModel.h"

#include "minigames/content/QnAMatchingModel.h"
#include "model/records/GameData.h"
#include "model/records/QnAMatching.h"
#include "model/records/RoundData.h"

// _gameData is declared last, so the two strings are read before gameData is moved from.
MatchingModel::MatchingModel(std::shared_ptr<GameData> gameData)
    : name{std::make_shared<ReactiveString>(gameData ? gameData->Name : std::string())},
      instructions{std::make_shared<ReactiveString>(gameData ? gameData->Instructions : std::string())},
      _gameData{std::move(gameData)}
{}

void MatchingModel::AddRound(const RoundData& round)
{
    auto model = std::make_shared<RoundModel>();
    model->roundId = round.roundId;
    // Other record types are dropped.
    for (const auto& record : round.questionsAnswers)
        if (auto* pair = dynamic_cast<const QnAMatching*>(record.get()))
            model->questionAndAnswers.push_back(std::make_shared<QnAMatchingModel>(*pair));
    rounds.push_back(std::move(model));
}
