#pragma once

#include "platform/files/File.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>

class FileHelper {
public:
    // The whole file, or none when it does not exist or cannot be read.
    static std::optional<platform::Bytes> ReadBinaryFile(std::string_view filePath);
    // A media file is written once: an existing file is left as it is and counts as written.
    // The write is atomic, so a file that exists is always whole. False for no bytes.
    static bool WriteBinaryFile(std::string_view filePath, std::span<const uint8_t> bytes);
    // The same, the write handed to the running engine's write-behind (without an engine, now);
    // a file still waiting there counts as written. A failure there is logged, not returned.
    static bool WriteBinaryFileBehind(std::string_view filePath,
                                      std::shared_ptr<const platform::Bytes> bytes);
};
