#pragma once

#include "model/Percentage.h"
#include "model/records/GameProgress.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The trainee's progress in one session.
struct TrainingSessionProgress {
    int64_t SessionId{0};
    bool IsCompleted{false};
    std::vector<GameProgress> GameProgresses;

    // The share of played games, from 0 to 1; 0 for a session without games.
    float CompletePercent() const
    {
        auto played = std::count_if(GameProgresses.begin(), GameProgresses.end(),
                                    [](const GameProgress& game) { return game.IsPlayed(); });
        return Percentage::Share(played, static_cast<int64_t>(GameProgresses.size()));
    }

    VOXLA_RECORD(TrainingSessionProgress, VOXLA_FIELD(SessionId), VOXLA_FIELD(IsCompleted),
                 VOXLA_FIELD(GameProgresses))
};
