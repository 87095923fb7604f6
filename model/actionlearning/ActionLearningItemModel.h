#pragma once

#include "model/content/ContentfulAsset.h"
#include "model/records/ModelBase.h"

#include <cstdint>
#include <memory>
#include <string>

// One action-learning module: its missions archive and missions file are named by Tag.
struct ActionLearningItemModel : ModelBase {
    int32_t ActionModuleId{0};
    std::string ContentfulId;
    std::string Name;
    std::string ThumbnailUrl;
    std::string Color;
    std::string IconUrl;
    std::string Tag;
    // Set on this device once the module's missions are stored; never taken from an answer.
    bool DownloadContentDone{false};

    // Built on first use; none without a URL.
    std::shared_ptr<ContentfulAsset> ThumbnailImageData()
    {
        return ContentfulAsset::Lazy(_thumbnailImageData, ThumbnailUrl, false);
    }
    std::shared_ptr<ContentfulAsset> IconData() { return ContentfulAsset::Lazy(_iconData, IconUrl, false); }

    std::shared_ptr<ContentfulAsset> _thumbnailImageData;
    std::shared_ptr<ContentfulAsset> _iconData;

    VOXLA_RECORD(ActionLearningItemModel, VOXLA_BASE(ModelBase),
                 VOXLA_FIELD_F(ActionModuleId, platform::json::FromText), VOXLA_FIELD(ContentfulId),
                 VOXLA_FIELD(Name), VOXLA_FIELD(ThumbnailUrl), VOXLA_FIELD(Color), VOXLA_FIELD(IconUrl),
                 VOXLA_FIELD(Tag), VOXLA_FIELD_F(DownloadContentDone, platform::json::NoJsonRead),
                 VOXLA_FIELD_F(_thumbnailImageData, platform::json::NoJson),
                 VOXLA_FIELD_F(_iconData, platform::json::NoJson))
};
