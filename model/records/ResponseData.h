/*
 * Holds an answer option whose URL texts come from JSON and whose media objects are made from them
 * afterwards. InitAssets has to run once the URLs are filled in; until then GetContentfulAssets
 * returns an empty list.
 */
#pragma once

#include "model/content/ContentfulAsset.h"
#include "model/content/ContentfulBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One answer option of a question.
struct ResponseData : ContentfulBase {
    std::string Answer;
    std::string Feedback;
    int32_t QuestionNumber{0};
    std::string ImageUrl;
    std::string ContextImageUrl;
    // Null until InitAssets finds a non-empty ImageUrl; the JSON carries just the URL.
    std::shared_ptr<ContentfulAsset> Image;
    std::shared_ptr<ContentfulAsset> ContextImage;

    // Running it again puts new media objects in place of the old ones, so data loaded into those
    // is no longer reached from here.
    void InitAssets()
    {
        if (!ImageUrl.empty())
            Image = std::make_shared<ContentfulAsset>(ImageUrl, true);
        if (!ContextImageUrl.empty())
            ContextImage = std::make_shared<ContentfulAsset>(ContextImageUrl, true);
    }

    std::vector<std::shared_ptr<ContentfulAsset>> GetContentfulAssets() const
    {
        std::vector<std::shared_ptr<ContentfulAsset>> assets;
        if (Image)
            assets.push_back(Image);
        if (ContextImage)
            assets.push_back(ContextImage);
        return assets;
    }

    VOXLA_RECORD(ResponseData, VOXLA_BASE(ContentfulBase), VOXLA_FIELD(Answer), VOXLA_FIELD(Feedback),
                 VOXLA_FIELD_F(QuestionNumber, platform::json::FromText), VOXLA_FIELD(ImageUrl),
                 VOXLA_FIELD(ContextImageUrl), VOXLA_FIELD_F(Image, platform::json::NoJson),
                 VOXLA_FIELD_F(ContextImage, platform::json::NoJson))
};

using ResponseList = std::vector<std::shared_ptr<ResponseData>>;
