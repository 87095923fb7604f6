#pragma once

#include "model/records/QuestionAndAnswerData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A swipe-sorting question: the items that belong left and right.
struct QnASortSwipe : QuestionAndAnswerData {
    std::string Context;
    std::string InputLeft;
    std::string InputRight;
    ResponseList LeftResponse;
    ResponseList RightResponse;
    std::string ContextImageUrl;
    std::shared_ptr<ContentfulAsset> ContextImage;

    void InitAssets() override
    {
        InitAll(LeftResponse);
        InitAll(RightResponse);
        if (auto made = ContentfulAsset::Make(ContextImageUrl, true))
            ContextImage = made;
    }
    ResponseList GetResponses() const override
    {
        ResponseList all{LeftResponse};
        all.insert(all.end(), RightResponse.begin(), RightResponse.end());
        return all;
    }
    // Re-sorts the given records into the sides their ids are on now, in the given order.
    void UpdateResponses(const ResponseList& responseData);
    std::shared_ptr<ContentfulAsset> GetContextImage() const override { return ContextImage; }

    VOXLA_RECORD(QnASortSwipe, VOXLA_BASE(QuestionAndAnswerData), VOXLA_FIELD(Context),
                 VOXLA_FIELD(InputLeft), VOXLA_FIELD(InputRight), VOXLA_FIELD(LeftResponse),
                 VOXLA_FIELD(RightResponse), VOXLA_FIELD(ContextImageUrl),
                 VOXLA_FIELD_F(ContextImage, platform::json::NoJson))
};
