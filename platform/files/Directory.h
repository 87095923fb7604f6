#pragma once

#include "platform/Status.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Directory {
public:
    static bool Exists(std::string_view path);
    // Creates the folder and any missing parents; an existing folder is success.
    static Status Create(std::string_view path);
    // Full paths of the regular files (or the sub-folders) directly inside, sorted by name.
    static std::vector<std::string> GetFiles(std::string_view path);
    static std::vector<std::string> GetDirectories(std::string_view path);
    // The names of every entry directly inside, of any kind, sorted; none when the folder cannot
    // be listed. One listing answers for many names at the cost of one look-up each.
    static std::optional<std::vector<std::string>> GetNames(std::string_view path);
    // Deletes the folder and everything below it; symbolic links are removed, never followed.
    static Status Delete(std::string_view path);
};

} // namespace platform
