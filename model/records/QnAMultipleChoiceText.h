/*
 * Holds a text question with its right response, the wrong texts and an optional context of text
 * and picture. InitAssets runs after the record is filled; it prepares the right response and
 * makes the context picture that GetContextImage returns.
 */
#pragma once

#include "model/records/QuestionAndAnswerData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A text multiple-choice question: the right answer and the wrong ones.
struct QnAMultipleChoiceText : QuestionAndAnswerData {
    std::shared_ptr<ResponseData> CorrectResponse;
    std::vector<std::string> Responses;
    // None when the question has no context; an empty text still opens the text-only overlay.
    std::optional<std::string> Context;
    std::string ContextImageUrl;
    std::string ShortContext;
    std::shared_ptr<ContentfulAsset> ContextImage;

    void InitAssets() override
    {
        InitOne(CorrectResponse);
        // No asset leaves ContextImage as it was, so after a first call it can still be null.
        if (auto made = ContentfulAsset::Make(ContextImageUrl, true))
            ContextImage = made;
    }
    // Returns the right response only. The wrong options are bare texts in Responses and must be
    // read from there.
    ResponseList GetResponses() const override { return One(CorrectResponse); }
    std::shared_ptr<ContentfulAsset> GetContextImage() const override { return ContextImage; }

    VOXLA_RECORD(QnAMultipleChoiceText, VOXLA_BASE(QuestionAndAnswerData), VOXLA_FIELD(CorrectResponse),
                 VOXLA_FIELD(Responses), VOXLA_FIELD(Context), VOXLA_FIELD(ContextImageUrl),
                 VOXLA_FIELD(ShortContext), VOXLA_FIELD_F(ContextImage, platform::json::NoJson))

private:
    static void InitOne(const std::shared_ptr<ResponseData>& response)
    {
        if (response)
            response->InitAssets();
    }
    // A null response yields an empty list, which spares callers a null test on the entry.
    static ResponseList One(const std::shared_ptr<ResponseData>& response)
    {
        if (response)
            return {response};
        return {};
    }
};
