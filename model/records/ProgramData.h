/*
 * Describes one training programme and its modules, and gives its picture through
 * ContentfulAsset::Lazy from ImageUrl.
 */
#pragma once

#include "model/content/ContentfulAsset.h"
#include "model/records/ModelBase.h"
#include "model/records/TrainingModuleData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One training programme.
struct ProgramData : ModelBase {
    std::string Name;
    std::string ImageUrl;
    std::string BackgroundColor;
    // Only stored here: Modules keeps its own order, and sorting programmes by this number is left
    // to the user of the record.
    int32_t SortOrder{0};
    std::vector<std::shared_ptr<TrainingModuleData>> Modules;

    std::shared_ptr<ContentfulAsset> ImageData()
    {
        return ContentfulAsset::Lazy(_imageData, ImageUrl, false);
    }

    // Slot for ImageData, kept out of JSON.
    std::shared_ptr<ContentfulAsset> _imageData;

    VOXLA_RECORD(ProgramData, VOXLA_BASE(ModelBase), VOXLA_FIELD(Name), VOXLA_FIELD(ImageUrl),
                 VOXLA_FIELD(BackgroundColor), VOXLA_FIELD_F(SortOrder, platform::json::FromText),
                 VOXLA_FIELD(Modules), VOXLA_FIELD_F(_imageData, platform::json::NoJson))
};
