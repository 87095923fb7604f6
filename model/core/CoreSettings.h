#pragma once

#include "model/content/AssetProtocol.h"
#include "platform/files/Path.h"

#include <string>

namespace model {

// Where the core model keeps its files and how it fetches media, as the session sets it.
struct CoreSettings {
    static constexpr const char* kAssetsDirName = "Assets";

    // The application's data folder, and "{dataFolder}/combinedModules" below it.
    std::string dataFolder;
    std::string modelFolder;
    // The scheme put in front of scheme-relative media URLs.
    std::string assetProtocol{kDefaultAssetProtocol};
    // The content-archive password; never logged.
    std::string archivePassword;
    // The language code of the loaded culture.
    std::string languageCode{"en-US"};

    std::string AssetsFolder() const { return platform::Path::Combine(modelFolder, kAssetsDirName); }
    // The URL a raw download asks for: scheme-relative URLs get the asset protocol.
    std::string MediaRequestUrl(const std::string& url) const
    {
        return url.starts_with("//") ? assetProtocol + url : url;
    }
};

} // namespace model
