/*
 * Holds one slide's texts and image address, and hands out the image's asset record on request.
 */
#pragma once

#include "model/content/ContentfulAsset.h"
#include "model/content/ContentfulBase.h"

#include <memory>
#include <string>

// One context slide of the first-time experience.
struct FtxContextScreenData : ContentfulBase {
    std::string Name;
    std::string Description;
    std::string ImageUrl;

    std::shared_ptr<ContentfulAsset> ImageData() { return ContentfulAsset::Lazy(_imageData, ImageUrl, true); }

    // Null at first and marked NoJson, so callers should ask ImageData, which passes this field to
    // Lazy together with the URL.
    std::shared_ptr<ContentfulAsset> _imageData;

    VOXLA_RECORD(FtxContextScreenData, VOXLA_BASE(ContentfulBase), VOXLA_FIELD(Name),
                 VOXLA_FIELD(Description), VOXLA_FIELD(ImageUrl),
                 VOXLA_FIELD_F(_imageData, platform::json::NoJson))
};
