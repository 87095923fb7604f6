/*
 * Holds a question with several right options. Asset loading and GetResponses use the right ones
 * only.
 */
#pragma once

#include "model/records/QuestionAndAnswerData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A select-all question: every right option and the wrong ones.
struct QnASelectAll : QuestionAndAnswerData {
    ResponseList CorrectResponses;
    // The wrong options as bare texts; they do not appear in GetResponses.
    std::vector<std::string> Responses;

    void InitAssets() override { InitAll(CorrectResponses); }
    ResponseList GetResponses() const override { return CorrectResponses; }

    VOXLA_RECORD(QnASelectAll, VOXLA_BASE(QuestionAndAnswerData), VOXLA_FIELD(CorrectResponses),
                 VOXLA_FIELD(Responses))
};
