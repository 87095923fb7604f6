/*
 * Carries the backend's numbers for one game and translates the progress and feedback numbers into
 * the enums the program uses.
 */
#pragma once

#include "model/records/ProgressStates.h"
#include "platform/json/Record.h"

#include <cstdint>

// The trainee's progress in one game, as the backend reports it.
struct GameProgress {
    int64_t GameId{0};
    int32_t ProgressStatus{0};
    int32_t HighestScore{0};
    int32_t FeedbackStatus{0};

    // Numbers other than 1 and 2, such as 0, 3 or -1, count as LOCKED, so an unexpected status
    // never opens a game as played.
    GameState GetProgressStatus() const
    {
        if (ProgressStatus == 2)
            return GameState::PASSED;
        if (ProgressStatus == 1)
            return GameState::PLAYED;
        return GameState::LOCKED;
    }
    // A passed game counts as played.
    bool IsPlayed() const { return ProgressStatus == 1 || ProgressStatus == 2; }
    bool IsPassed() const { return ProgressStatus == 2; }
    // Cast as it stands, without the fallback of GetProgressStatus, so the result can be a value
    // the enum does not name.
    GameFeedbackStatus GetFeedbackStatus() const { return static_cast<GameFeedbackStatus>(FeedbackStatus); }

    VOXLA_RECORD(GameProgress, VOXLA_FIELD(GameId), VOXLA_FIELD(ProgressStatus), VOXLA_FIELD(HighestScore),
                 VOXLA_FIELD(FeedbackStatus))
};
