#pragma once

#include "model/content/ContentfulAsset.h"
#include "model/content/MediaPlaceholders.h"
#include "model/records/GameData.h"
#include "model/records/TrainingModuleData.h"
#include "model/records/TrainingSessionData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// Turns a module content text into typed games grouped into sessions, and binds the media of
// an extracted module archive to their records. Content errors throw std::runtime_error with a
// code, so the caller can offer a retry instead of waiting for a parse that never ends.
class ModuleContentParser {
public:
    using Mapping = std::map<std::string, int32_t, std::less<>>;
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

    // A tag or id that may become part of a URL path or a file name: [A-Za-z0-9_.-], no "..".
    static bool IsSafeName(std::string_view name);

    static nlohmann::json ParseJson(std::string_view text, std::string_view what);
};

} // namespace model
