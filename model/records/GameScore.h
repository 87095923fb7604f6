/*
 * Carries the result of one scored item from the game to the backend as a plain record. A caller
 * builds it from ids, raw points and a completion time, or starts from an empty one.
 * GameCompleteNow can later replace the time, so that several scores share one moment.
 */
#pragma once

#include "platform/culture/DateTime.h"
#include "platform/json/Record.h"

#include <cstdint>
#include <optional>
#include <string>

// One scored item of a played game; posted as it is declared, in this order.
struct GameScore {
    int32_t Id{0};
    // Holds DateTime ticks, so a value given to GameCompleteNow must use the same unit.
    int64_t GameCompletedTime{0};
    std::optional<std::string> GameContentfulId;
    bool IsGamePassed{false};
    int32_t GameID{0};
    int32_t SkillID{0};
    int32_t CompletedAsPercent{0};
    std::optional<std::string> SkillContentfulId;
    int64_t TrainingSessionId{0};
    int32_t RawScore{0};
    int32_t MaxPossibleRawScore{0};

    GameScore() = default;
    // Id, IsGamePassed, CompletedAsPercent and TrainingSessionId are not parameters. They stay 0
    // or false until someone assigns them; in particular the percentage is not worked out from the
    // two raw scores.
    GameScore(int32_t gameID, int32_t skillID, std::optional<std::string> gameContentfulId, int32_t rawScore,
              int32_t maxPossibleRawScore, platform::DateTime gameCompletedTime,
              std::optional<std::string> skillContentfulId)
        : GameCompletedTime{gameCompletedTime.ticks},
          GameContentfulId{std::move(gameContentfulId)}, GameID{gameID}, SkillID{skillID},
          SkillContentfulId{std::move(skillContentfulId)}, RawScore{rawScore}, MaxPossibleRawScore{
                                                                                   maxPossibleRawScore}
    {}

    // One time for all scores of a run, in ticks.
    void GameCompleteNow(int64_t now) { GameCompletedTime = now; }

    // Keep this list in step with the declarations above, since the posted order follows it.
    VOXLA_RECORD(GameScore, VOXLA_FIELD(Id), VOXLA_FIELD(GameCompletedTime), VOXLA_FIELD(GameContentfulId),
                 VOXLA_FIELD(IsGamePassed), VOXLA_FIELD(GameID), VOXLA_FIELD(SkillID),
                 VOXLA_FIELD(CompletedAsPercent), VOXLA_FIELD(SkillContentfulId),
                 VOXLA_FIELD(TrainingSessionId), VOXLA_FIELD(RawScore), VOXLA_FIELD(MaxPossibleRawScore))
};
