/*
 * Carries a trainee's rating of a game as a JSON record. The two text ids are optional, so an
 * absent id stays distinct from an empty one.
 */
#pragma once

#include "platform/json/Record.h"

#include <cstdint>
#include <optional>
#include <string>

// The trainee's answer to whether a game was helpful; Useful takes GameFeedbackStatus values.
struct UserFeedbackData {
    std::optional<std::string> UserId;
    int32_t Useful{0};
    std::optional<std::string> ExternalGameId;
    int32_t TrainingSessionId{0};

    // Has to be declared, since the constructor below suppresses the implicit one and an empty
    // record could not be made.
    UserFeedbackData() = default;
    UserFeedbackData(std::optional<std::string> etxUserId, int32_t useful,
                     std::optional<std::string> externalGameId, int32_t trainingSessionId)
        : UserId{std::move(etxUserId)}, Useful{useful}, ExternalGameId{std::move(externalGameId)},
          TrainingSessionId{trainingSessionId}
    {}

    VOXLA_RECORD(UserFeedbackData, VOXLA_FIELD(UserId), VOXLA_FIELD(Useful), VOXLA_FIELD(ExternalGameId),
                 VOXLA_FIELD(TrainingSessionId))
};
