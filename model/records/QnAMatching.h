/*
 * Holds one text and the response that matches it. InitAssets and GetResponses both work on that
 * single response and accept a missing one.
 */
#pragma once

#include "model/records/QuestionAndAnswerData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One pair of the matching game: the text to match and its matching response.
struct QnAMatching : QuestionAndAnswerData {
    std::shared_ptr<ResponseData> Response;
    int32_t QuestionNumber{0};

    void InitAssets() override { InitOne(Response); }
    ResponseList GetResponses() const override { return One(Response); }

    VOXLA_RECORD(QnAMatching, VOXLA_BASE(QuestionAndAnswerData), VOXLA_FIELD(Response),
                 VOXLA_FIELD_F(QuestionNumber, platform::json::FromText))

private:
    static void InitOne(const std::shared_ptr<ResponseData>& response)
    {
        if (response)
            response->InitAssets();
    }
    // Gives an empty list for a missing response rather than a list holding null, so callers can
    // use every entry directly.
    static ResponseList One(const std::shared_ptr<ResponseData>& response)
    {
        if (response)
            return {response};
        return {};
    }
};
