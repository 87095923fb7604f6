/*
 * Holds a list of responses to be sorted, prepares their assets and returns them in the stored
 * order.
 */
#pragma once

#include "model/records/QuestionAndAnswerData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A sorting question of no game kind.
struct QnASorting : QuestionAndAnswerData {
    ResponseList Responses;

    void InitAssets() override { InitAll(Responses); }
    ResponseList GetResponses() const override { return Responses; }

    VOXLA_RECORD(QnASorting, VOXLA_BASE(QuestionAndAnswerData), VOXLA_FIELD(Responses))
};
