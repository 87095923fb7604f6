/*
 * Holds a question with one right response as a full record and the other options as bare texts.
 * Asset loading and GetResponses concern the right response only.
 */
#pragma once

#include "model/records/QuestionAndAnswerData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A four-tile multiple-choice question.
struct QnAMultipleChoiceB : QuestionAndAnswerData {
    std::shared_ptr<ResponseData> CorrectResponse;
    std::vector<std::string> Responses;

    void InitAssets() override { InitOne(CorrectResponse); }
    ResponseList GetResponses() const override { return One(CorrectResponse); }

    VOXLA_RECORD(QnAMultipleChoiceB, VOXLA_BASE(QuestionAndAnswerData), VOXLA_FIELD(CorrectResponse),
                 VOXLA_FIELD(Responses))

private:
    static void InitOne(const std::shared_ptr<ResponseData>& response)
    {
        if (response)
            response->InitAssets();
    }
    // Wraps the response in a list of one; a null response gives an empty list, so no null entry
    // reaches the caller.
    static ResponseList One(const std::shared_ptr<ResponseData>& response)
    {
        if (response)
            return {response};
        return {};
    }
};
