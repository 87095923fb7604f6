#pragma once

#include "model/records/QuestionAndAnswerData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A ranking question: the responses in their correct order.
struct QnARanking : QuestionAndAnswerData {
    ResponseList Responses;

    void InitAssets() override { InitAll(Responses); }
    ResponseList GetResponses() const override { return Responses; }

    VOXLA_RECORD(QnARanking, VOXLA_BASE(QuestionAndAnswerData), VOXLA_FIELD(Responses))
};
