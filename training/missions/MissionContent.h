#pragma once

#include "model/content/MediaPlaceholders.h"
#include "model/ports/Backend.h"
#include "model/records/MissionItemModel.h"
#include "model/records/MissionsModel.h"
#include "platform/Status.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the Missions panel does with mission lists apart from showing them: reading a list, the
// merge of a fresh answer into the cached missions, the media a list names, and binding those
// media to downloads or to the files of an extracted archive. Plain functions over records, so the
// rules can be checked without a scene.
class MissionContent {
public:
    using Missions = std::vector<std::shared_ptr<MissionItemModel>>;
    // A media record with the URL its download is fetched from (a record may carry image-service
    // parameters on its own URL).
    using MediaRecord = std::pair<std::shared_ptr<ContentfulAsset>, std::string>;

    // A JSON array of missions with their tasks; null entries are dropped.
    static platform::Status ParseList(std::string_view text, Missions& out);

    // The fresh answer's names and task fields go into the cached missions by content id; the
    // cached list keeps its shape (nothing added, nothing removed).
    static void MergeFresh(const Missions& cached, const Missions& fresh);

    // The URLs to fetch for a list, in the list's order, each once, none empty and none already in
    // the media map. The background is fetched from both of its URLs when they differ, so that
    // the background record finds its download.
    static std::vector<std::string> MediaUrls(const Missions& missions,
                                              const model::MediaPlaceholders* media);
    // Every media record of a list, built on first use, with its source URL.
    static std::vector<MediaRecord> MediaRecords(const Missions& missions);

    // The asset id of a media URL: the path's second folder ("//host/space/asset/..." gives
    // "asset"); empty when the path is shorter.
    static std::string AssetId(std::string_view url);
    // The file name a medium has in a mission archive: the URL's last path component with the
    // image-service parameters taken out.
    static std::string ArchiveFileName(std::string_view url);

    // Binds each record to the download of exactly its source URL (with `protocol` in front of a
    // scheme-relative one), writes it into `folder` as "{asset id}_{file stem}" and registers it in
    // the media map. Records without a download are skipped. The downloads are released.
    static platform::Status BindDownloads(const Missions& missions,
                                          const std::vector<model::Backend::Request>& requests,
                                          const std::string& protocol, const std::string& folder,
                                          model::MediaPlaceholders* media);
    // Binds each record to its file among an extracted archive's files in `folder`; a medium
    // whose name names a zip is its unpacked folder. A missing file is logged and left unbound.
    static void BindExtracted(const Missions& missions, const std::string& folder,
                              model::MediaPlaceholders* media);

    // The fetched URL of a media URL; empty for one that is not fetched (only https, or a
    // scheme-relative URL given `protocol`).
    static std::string RequestUrl(const std::string& url, const std::string& protocol);
};
