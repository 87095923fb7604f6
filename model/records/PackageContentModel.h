/*
 * Describes one content package by its texts, colour and picture URLs. ImageData and IconData give
 * the pictures as assets, each through its own slot and ContentfulAsset::Lazy, so a caller needs
 * no separate loading step beforehand.
 */
#pragma once

#include "model/content/ContentfulAsset.h"
#include "model/content/ContentfulBase.h"

#include <memory>
#include <string>

// One content package; its ContentfulId is the package's external id at the backend.
struct PackageContentModel : ContentfulBase {
    std::string Name;
    std::string Description;
    std::string ImageUrl;
    std::string BackgroundColor;
    std::string IconUrl;
    std::string NotificationContent;

    std::shared_ptr<ContentfulAsset> ImageData()
    {
        return ContentfulAsset::Lazy(_imageData, ImageUrl, false);
    }
    std::shared_ptr<ContentfulAsset> IconData() { return ContentfulAsset::Lazy(_iconData, IconUrl, false); }

    // Null at first and marked NoJson, so a record read from JSON brings only the URLs and starts
    // with empty slots.
    std::shared_ptr<ContentfulAsset> _imageData;
    std::shared_ptr<ContentfulAsset> _iconData;

    VOXLA_RECORD(PackageContentModel, VOXLA_BASE(ContentfulBase), VOXLA_FIELD(Name), VOXLA_FIELD(Description),
                 VOXLA_FIELD(ImageUrl), VOXLA_FIELD(BackgroundColor), VOXLA_FIELD(IconUrl),
                 VOXLA_FIELD(NotificationContent), VOXLA_FIELD_F(_imageData, platform::json::NoJson),
                 VOXLA_FIELD_F(_iconData, platform::json::NoJson))
};
