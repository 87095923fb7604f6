#pragma once

#include "model/badges/BadgeData.h"
#include "platform/json/Record.h"

#include <memory>
#include <string>
#include <vector>

// The badges model as its cache file keeps it. The change lists hold the catalogue's own badges,
// which the file keeps as one object each.
struct BadgesCache {
    std::string BadgesDirPath;
    std::string BadgesFilePath;
    std::vector<std::shared_ptr<BadgeData>> Badges;
    std::vector<std::shared_ptr<BadgeData>> BadgesRecentHaveChanged;
    std::vector<std::shared_ptr<BadgeData>> BadgesRecentHaveChangedNotification;
    bool DownloadDone{false};
    bool IsShowBadgeNotification{false};

    VOXLA_RECORD(BadgesCache, VOXLA_FIELD(BadgesDirPath), VOXLA_FIELD(BadgesFilePath), VOXLA_FIELD(Badges),
                 VOXLA_FIELD(BadgesRecentHaveChanged), VOXLA_FIELD(BadgesRecentHaveChangedNotification),
                 VOXLA_FIELD(DownloadDone), VOXLA_FIELD(IsShowBadgeNotification))
};
