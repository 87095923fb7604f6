/*
 * Holds a question whose text has numbered blanks, with the words that fill them and further
 * response texts. InitAssets prepares the correct responses and the context picture once the
 * record is filled.
 */
#pragma once

#include "model/records/QuestionAndAnswerData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A fill-in-the-blank question: blanks written "{0}", "{1}"... and their words.
struct QnAFillInTheBlank : QuestionAndAnswerData {
    // These are full response records, while Responses holds bare texts; GetResponses returns only
    // these.
    ResponseList CorrectResponses;
    std::vector<std::string> Responses;
    std::string Context;
    std::string ShortContext;
    std::string ContextImageUrl;
    std::shared_ptr<ContentfulAsset> ContextImage;

    void InitAssets() override
    {
        InitAll(CorrectResponses);
        // ContextImage stays null after a first call if Make returns nothing.
        if (auto made = ContentfulAsset::Make(ContextImageUrl, true))
            ContextImage = made;
    }
    ResponseList GetResponses() const override { return CorrectResponses; }
    std::shared_ptr<ContentfulAsset> GetContextImage() const override { return ContextImage; }

    VOXLA_RECORD(QnAFillInTheBlank, VOXLA_BASE(QuestionAndAnswerData), VOXLA_FIELD(CorrectResponses),
                 VOXLA_FIELD(Responses), VOXLA_FIELD(Context), VOXLA_FIELD(ShortContext),
                 VOXLA_FIELD(ContextImageUrl), VOXLA_FIELD_F(ContextImage, platform::json::NoJson))
};
