/*
 * Holds a question whose options have pictures, with an optional context picture. InitAssets
 * prepares the context picture and every option, and GetResponses joins the wrong options and the
 * right one into a single list.
 */
#pragma once

#include "model/records/QuestionAndAnswerData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A photo multiple-choice question: each option with its picture.
struct QnAMultipleChoiceImage : QuestionAndAnswerData {
    std::shared_ptr<ResponseData> CorrectResponse;
    // Full response records rather than texts, because each wrong option needs its own picture;
    // InitAssets therefore covers them too.
    ResponseList Responses;
    std::string Context;
    std::string ContextImageUrl;
    std::shared_ptr<ContentfulAsset> ContextImage;

    void InitAssets() override
    {
        // An earlier ContextImage is kept when Make returns nothing.
        if (auto made = ContentfulAsset::Make(ContextImageUrl, true))
            ContextImage = made;
        InitOne(CorrectResponse);
        InitAll(Responses);
    }
    // The wrong answers first, the right one last; none without either.
    ResponseList GetResponses() const override;
    std::shared_ptr<ContentfulAsset> GetContextImage() const override { return ContextImage; }

    VOXLA_RECORD(QnAMultipleChoiceImage, VOXLA_BASE(QuestionAndAnswerData), VOXLA_FIELD(CorrectResponse),
                 VOXLA_FIELD(Responses), VOXLA_FIELD(Context), VOXLA_FIELD(ContextImageUrl),
                 VOXLA_FIELD_F(ContextImage, platform::json::NoJson))

private:
    // Tests for null because the right response can be absent from the record.
    static void InitOne(const std::shared_ptr<ResponseData>& response)
    {
        if (response)
            response->InitAssets();
    }
};
