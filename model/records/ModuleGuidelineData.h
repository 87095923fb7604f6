/*
 * Groups the guidelines of one module by episode, together with a flag for its downloaded
 * thumbnail.
 */
#pragma once

#include "model/records/EpisodeGuidelineData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The guideline set of one module.
struct ModuleGuidelineData {
    int64_t ModuleId{0};
    std::string ModuleName;
    bool HasDownloadedThumbnail{false};
    // Copies of this record share the same episode objects.
    std::vector<std::shared_ptr<EpisodeGuidelineData>> EpisodeGuidelines;

    VOXLA_RECORD(ModuleGuidelineData, VOXLA_FIELD(ModuleId), VOXLA_FIELD(ModuleName),
                 VOXLA_FIELD(HasDownloadedThumbnail), VOXLA_FIELD(EpisodeGuidelines))
};
