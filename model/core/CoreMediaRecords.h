#pragma once

#include "model/content/ContentfulAsset.h"
#include "model/content/MediaPlaceholders.h"
#include "model/records/ProgramData.h"
#include "model/records/TaskItemModel.h"
#include "model/records/UserProfile.h"

#include <memory>
#include <string>
#include <vector>

namespace model {

// The media records the core model's parts fetch and write.
class CoreMediaRecords {
public:
    // The records of the basic information, in listing order: the packages' images and icons,
    // the first-time content (until the trainee played once), the programmes' images and the
    // modules' icons.
    static std::vector<std::shared_ptr<ContentfulAsset>>
    BasicInfoRecords(UserProfile* profile, const std::vector<std::shared_ptr<ProgramData>>& programs);
    // A task's records, in listing order; context images get fresh records.
    static std::vector<std::shared_ptr<ContentfulAsset>> TaskRecords(TaskItemModel* task);
    // Writes the held bytes into `folder`, named after the asset folder and the file, so two media
    // called the same in different assets never share a file. A failure is logged.
    static void WriteMedia(const std::shared_ptr<ContentfulAsset>& asset, const std::string& folder,
                           const MediaPlaceholders& media);
};

} // namespace model
