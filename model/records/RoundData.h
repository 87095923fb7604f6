#pragma once

#include "model/content/ContentfulBase.h"
#include "model/records/QnAMatching.h"
#include "model/records/QuestionAndAnswerData.h"

#include <memory>
#include <string>
#include <vector>

// One round of the matching game; its question pairs are read as QnAMatching records.
struct RoundData : ContentfulBase {
    std::string roundId;
    std::vector<std::shared_ptr<QuestionAndAnswerData>> questionsAnswers;

    // The first record with exactly this content id, or none.
    std::shared_ptr<QuestionAndAnswerData> FindQuestionAndAnswerData(std::string_view sysId) const;

    static platform::Status ReadPairs(RoundData& round, const nlohmann::json& value);

    VOXLA_RECORD(RoundData, VOXLA_BASE(ContentfulBase), VOXLA_FIELD(roundId),
                 VOXLA_POLY_READ_WITH(questionsAnswers, 0, &RoundData::ReadPairs, QnAMatching))
};
