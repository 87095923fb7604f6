/*
 * Holds one step of the role-play game: its texts, the right response, the other response texts
 * and three pictures. The record fields bring only URLs; InitAssets then turns them into assets,
 * which the getters hand out through the base class's interface. InitAssets therefore has to run
 * after the record is filled and before the pictures are asked for.
 */
#pragma once

#include "model/records/QuestionAndAnswerData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One step of the 2D role-play game.
struct QnA2DRolePlayGame : QuestionAndAnswerData {
    std::string StepName;
    std::shared_ptr<ResponseData> CorrectResponse;
    // Plain texts without assets of their own, so InitAssets has nothing to do for them.
    std::vector<std::string> Responses;
    std::string Context;
    std::string ContextImageUrl;
    std::string QuestionBannerImageUrl;
    std::string ResponseBannerImageUrl;
    std::shared_ptr<ContentfulAsset> QuestionBannerImage;
    std::shared_ptr<ContentfulAsset> ResponseBannerImage;
    std::shared_ptr<ContentfulAsset> ContextImage;

    void InitAssets() override
    {
        InitOne(CorrectResponse);
        // The banners are always made, an empty URL included: the game shows both.
        QuestionBannerImage = std::make_shared<ContentfulAsset>(QuestionBannerImageUrl, false);
        ResponseBannerImage = std::make_shared<ContentfulAsset>(ResponseBannerImageUrl, false);
        // Unlike the banners, the context picture is replaced only when Make returns an asset.
        // Otherwise ContextImage keeps its value, which is null on a first call, so users of
        // GetContextImage must allow for null.
        if (auto made = ContentfulAsset::Make(ContextImageUrl, true))
            ContextImage = made;
    }
    std::shared_ptr<ContentfulAsset> GetContextImage() const override { return ContextImage; }
    std::shared_ptr<ContentfulAsset> GetQuestionBannerImage() const override { return QuestionBannerImage; }
    std::shared_ptr<ContentfulAsset> getResponseBannerImage() const override { return ResponseBannerImage; }

    VOXLA_RECORD(QnA2DRolePlayGame, VOXLA_BASE(QuestionAndAnswerData), VOXLA_FIELD(StepName),
                 VOXLA_FIELD(CorrectResponse), VOXLA_FIELD(Responses), VOXLA_FIELD(Context),
                 VOXLA_FIELD(ContextImageUrl), VOXLA_FIELD(QuestionBannerImageUrl),
                 VOXLA_FIELD(ResponseBannerImageUrl),
                 VOXLA_FIELD_F(QuestionBannerImage, platform::json::NoJson),
                 VOXLA_FIELD_F(ResponseBannerImage, platform::json::NoJson),
                 VOXLA_FIELD_F(ContextImage, platform::json::NoJson))

private:
    // A step may come without a right response, and the null test lets the rest of InitAssets go
    // on.
    static void InitOne(const std::shared_ptr<ResponseData>& response)
    {
        if (response)
            response->InitAssets();
    }
};
