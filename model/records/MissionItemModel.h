/*
 * Holds one mission's texts, flags and tasks, and hands out its pictures on request. Each picture
 * accessor passes its own slot and a URL to ContentfulAsset::Lazy. The slots are kept out of JSON,
 * so a mission travels with its URLs only.
 */
#pragma once

#include "model/content/ContentfulAsset.h"
#include "model/records/ModelBase.h"
#include "model/records/TaskItemModel.h"

#include <memory>
#include <string>
#include <vector>

// One mission of a module, with its tasks.
struct MissionItemModel : ModelBase {
    std::string MissionID;
    std::string ContentfulId;
    std::string Name;
    std::string IconUrl;
    std::string BackgroundUrl;
    std::string Color;
    std::string Tag;
    bool Completed{false};
    std::string ShortDescription;
    std::string ShortDescriptionImageUrl;
    bool IsLocked{false};
    // Copying a mission copies these pointers, so both copies then share the same task objects.
    std::vector<std::shared_ptr<TaskItemModel>> tasks;

    // The picture comes from ShortDescriptionImageUrl; BackgroundUrl is not used here.
    std::shared_ptr<ContentfulAsset> BackgroundImageData()
    {
        return ContentfulAsset::Lazy(_backgroundImageData, ShortDescriptionImageUrl, false);
    }
    std::shared_ptr<ContentfulAsset> IconData() { return ContentfulAsset::Lazy(_iconData, IconUrl, false); }

    // Slots that the accessors hand to Lazy. Use the accessors rather than reading them directly,
    // since they start out null.
    std::shared_ptr<ContentfulAsset> _backgroundImageData;
    std::shared_ptr<ContentfulAsset> _iconData;

    VOXLA_RECORD(MissionItemModel, VOXLA_BASE(ModelBase), VOXLA_FIELD(MissionID), VOXLA_FIELD(ContentfulId),
                 VOXLA_FIELD(Name), VOXLA_FIELD(IconUrl), VOXLA_FIELD(BackgroundUrl), VOXLA_FIELD(Color),
                 VOXLA_FIELD(Tag), VOXLA_FIELD(Completed), VOXLA_FIELD(ShortDescription),
                 VOXLA_FIELD(ShortDescriptionImageUrl), VOXLA_FIELD(IsLocked), VOXLA_FIELD(tasks),
                 VOXLA_FIELD_F(_backgroundImageData, platform::json::NoJson),
                 VOXLA_FIELD_F(_iconData, platform::json::NoJson))
};
