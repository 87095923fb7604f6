#pragma once

#include "model/records/GameScore.h"
#include "model/records/UserFeedbackData.h"
#include "platform/json/Record.h"

#include <vector>

// The score and helpfulness queues as they are kept on disk: what waits, and what was sent but
// not yet answered, so a crash between the two loses nothing.
struct PendingUploads {
    std::vector<GameScore> WaitingScores;
    std::vector<GameScore> ScoresInFlight;
    std::vector<UserFeedbackData> WaitingFeedbacks;
    std::vector<UserFeedbackData> FeedbacksInFlight;

    VOXLA_RECORD(PendingUploads, VOXLA_FIELD(WaitingScores), VOXLA_FIELD(ScoresInFlight),
                 VOXLA_FIELD(WaitingFeedbacks), VOXLA_FIELD(FeedbacksInFlight))
};
