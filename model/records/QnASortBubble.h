/*
 * Holds a sorting question with three named buckets. It has only texts and overrides neither
 * InitAssets nor GetResponses, so the base class's behaviour applies.
 */
#pragma once

#include "model/records/QuestionAndAnswerData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A bubble-sorting question: three buckets and the texts that belong in each.
struct QnASortBubble : QuestionAndAnswerData {
    std::string Context;
    std::string TopBucket;
    std::string MiddleBucket;
    std::string BottomBucket;
    // Each list belongs to the bucket of the same position: a text in TopResponse is right in
    // TopBucket.
    std::vector<std::string> TopResponse;
    std::vector<std::string> MiddleResponse;
    std::vector<std::string> BottomResponse;

    VOXLA_RECORD(QnASortBubble, VOXLA_BASE(QuestionAndAnswerData), VOXLA_FIELD(Context),
                 VOXLA_FIELD(TopBucket), VOXLA_FIELD(MiddleBucket), VOXLA_FIELD(BottomBucket),
                 VOXLA_FIELD(TopResponse), VOXLA_FIELD(MiddleResponse), VOXLA_FIELD(BottomResponse))
};
