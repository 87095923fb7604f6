#pragma once

#include "model/content/ContentfulAsset.h"
#include "model/content/MediaPlaceholders.h"
#include "model/records/GameData.h"
#include "model/records/MissionsModel.h"
#include "model/records/TrainingModuleData.h"
#include "model/records/TrainingSessionData.h"
#include "platform/serialize/RecordSnapshot.h"

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace model {

// Turns a module content text into typed games grouped into sessions, and binds the media of
// an extracted module archive to their records. Content errors throw std::runtime_error with a
// code, so the caller can offer a retry instead of waiting for a parse that never ends.
class ModuleContentParser {
public:
    // The backend's ids and orders of one game (of the module itself: only its database id).
    struct MappedIds {
        int32_t databaseId{0};
        int32_t sessionId{0};
        int32_t sortOrder{0};
        int32_t trainingSessionSortOrder{0};
    };
    // By content id: one lookup per game, no key built per field.
    using Mapping = std::unordered_map<std::string, MappedIds>;
    using AssetDict = std::map<std::string, std::vector<std::shared_ptr<ContentfulAsset>>, std::less<>>;

    // The backend's ids and orders of the module and its games, from the training data's content.
    static Mapping MappingInfo(const TrainingModuleData& module, const nlohmann::json& content);
    // "value"."moduleInfo"."extModuleId" of a content text.
    static std::string ContentModuleId(const nlohmann::json& content);
    // The games of a content text, in content order, with ids and orders from the mapping.
    static std::vector<std::shared_ptr<GameData>> ReadGames(const nlohmann::json& content,
                                                            const Mapping& mapping);
    // Sessions in ascending session order, each with its games in ascending game order (a stable
    // sort, so equal orders keep their parse order).
    static std::vector<std::shared_ptr<TrainingSessionData>>
    GroupIntoSessions(const std::vector<std::shared_ptr<GameData>>& games);

    // The local name of a medium in an extracted archive: "{asset}_{name}" where {asset} is the
    // second path segment and {name} the file name without the image-service parameters. Empty
    // when the URL gives no safe file name.
    static std::string LocalMediaName(std::string_view url);
    // Binds every record of each URL to its file below `folder`: an archive medium to its
    // unpacked folder, any other to the file's bytes, and enters it in `media`. A missing file is
    // logged and left unbound.
    static void BindMedia(const AssetDict& assets, const std::string& folder, MediaPlaceholders& media);

    // The same in two steps, so that the files are read off the main loop: what each URL's file
    // is (read from disk, touching no record), then the binding itself.
    struct MediaFile {
        enum class Kind { Unusable, Archive, Missing, Unreadable, File };
        Kind kind{Kind::Unusable};
        std::string name;                             // the local name
        std::string path;                             // the file, or for an archive the unpacked folder
        std::shared_ptr<const platform::Bytes> bytes; // a picture's; other files stay on disk
    };
    using MediaFiles = std::map<std::string, MediaFile, std::less<>>;
    // `names`, when given, are the folder's entries (Directory::GetNames): a file not among them
    // is missing without a look-up of its own.
    static MediaFile ReadMediaFile(std::string_view url, const std::string& folder,
                                   const std::vector<std::string>* names = nullptr);
    static void BindReadMedia(const AssetDict& assets, const MediaFiles& files, MediaPlaceholders& media);
    // The binding's own two halves: the records take their files (on any thread, for records
    // only it holds), then the main loop logs what is missing and enters the bound records.
    static void SetReadMedia(const AssetDict& assets, const MediaFiles& files);
    static void EnterReadMedia(const AssetDict& assets, const MediaFiles& files, MediaPlaceholders& media);
    // The second half in two again, so that the entries are built off the main loop: what the
    // records enter (each URL with a file its last record, replacing an entry already there),
    // and the log of the media without a file. `earlier` holds records of the same URLs that
    // were bound before these (for the count of those that cannot be read).
    static void AddMediaEntries(const AssetDict& assets, const MediaFiles& files,
                                MediaPlaceholders::Entries& entries);
    static void LogReadMedia(const AssetDict& assets, const MediaFiles& files,
                             const AssetDict* earlier = nullptr);

    // A module's training-data answer and what its parse needs to know, all copies, so that the
    // parse can run on another thread.
    struct ModuleInput {
        std::string answer;
        std::string extModuleId;
        int32_t databaseId{0};
        std::string tag;
        std::string assetsFolder;
        std::string dataFolder;
        // Media of the module itself (briefs, video) whose files are read with the games' media.
        std::vector<std::string> moduleMediaUrls;
    };
    // The parsed module: new records only, bound to the media files already read, which are
    // still to be entered in the session's media.
    struct ParsedModule {
        std::string error; // empty when the module parsed
        std::vector<std::shared_ptr<TrainingSessionData>> sessions;
        AssetDict gameAssets;
        MediaFiles gameFiles;
        std::shared_ptr<MissionsModel> missions; // none when the content came from the file
        AssetDict missionAssets;
        MediaFiles missionFiles;
        // What the games' and then the missions' records enter in the session's media, built
        // here so that the main loop only links them in.
        MediaPlaceholders::Entries mediaEntries;
        // The cache's copies of the sessions and missions, taken here: the snapshot of the
        // model that takes them in makes no copy of its own on the main loop.
        platform::RecordSnapshot::Known kept;
        // The parsed texts, handed back so that the caller frees them where nobody waits (freeing
        // two trees of 20 MB takes as long as a parse).
        std::shared_ptr<void> spentTrees;
    };
    // The answer parsed once, the archive's content file (when there is one) parsed beside it,
    // the games read with the answer's ids, the missions read, every medium's file read and the
    // games' and missions' records bound to theirs.
    // Touches nothing but its input and the asset folder, and throws nothing.
    static ParsedModule ParseModule(const ModuleInput& input);

    // A tag or id that may become part of a URL path or a file name: [A-Za-z0-9_.-], no "..".
    static bool IsSafeName(std::string_view name);

    static nlohmann::json ParseJson(std::string_view text, std::string_view what);
};

} // namespace model
