/*
 * Gives a record its file in one of two ways, chosen by the extension: image types get bytes
 * shared through the path-keyed map, and other types get the path alone once the file has proved
 * to open.
 */
#include "model/content/LocalMediaFiles.h"

#include "model/content/ContentfulAsset.h"
#include "platform/files/Path.h"

#include <filesystem>
#include <fstream>

namespace model {

bool LocalMediaFiles::Bind(ContentfulAsset& record, const std::string& path)
{
    if (!HeldInMemory(path)) {
        if (!Readable(path))
            return false;
        record.SetLocalFile(path);
        return true;
    }
    // A failed read leaves a null entry here, so the next Bind of that path reads again.
    auto& bytes = _read[path];
    if (!bytes) {
        auto file = platform::File::ReadAllBytes(path);
        if (!file)
            return false;
        bytes = std::make_shared<const platform::Bytes>(std::move(*file));
    }
    record.SetDataV2(bytes, path);
    return true;
}

bool LocalMediaFiles::HeldInMemory(const std::string& path)
{
    return ContentfulAsset::IsImageType(platform::Path::GetExtension(path));
}

bool LocalMediaFiles::Readable(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && std::ifstream(path, std::ios::binary).is_open();
}

} // namespace model
