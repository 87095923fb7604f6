#pragma once

#include "platform/Status.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform {

using Bytes = std::vector<uint8_t>;

// Whole-file operations. Every write that replaces a file goes through WriteAtomic, so a crash
// or a full disk leaves either the old file or the new one, never a mix.
class File {
public:
    static bool Exists(std::string_view path);

    static std::optional<Bytes> ReadAllBytes(std::string_view path, std::string* error = nullptr);
    // The file's bytes as UTF-8 text (a leading byte-order mark is dropped).
    static std::optional<std::string> ReadAllText(std::string_view path, std::string* error = nullptr);

    // Create or replace, atomically: a temporary file in the same folder, flushed, then renamed.
    // The folder must exist. `mode` applies to the new file (0600 for secrets).
    static Status WriteAtomic(std::string_view path, std::span<const uint8_t> data, mode_t mode = 0644);
    static Status WriteAllBytes(std::string_view path, std::span<const uint8_t> data);
    static Status WriteAllText(std::string_view path, std::string_view text);
    // WriteAtomic, creating the folder first when it is missing.
    static Status WriteAtomicCreatingFolder(std::string_view path, std::span<const uint8_t> data);

    // Appends, creating the file when it is missing.
    static Status AppendAllBytes(std::string_view path, std::span<const uint8_t> data);

    // Deleting a missing file succeeds: the caller wanted it gone.
    static Status Delete(std::string_view path);
    // Cuts an existing regular file to no bytes, in place (a link is not followed, nothing is
    // created): what is left of a file that could not be deleted from a folder that cannot be
    // written.
    static Status Empty(std::string_view path);
    // Writes back what is still cached of the file system that holds `path` (a folder or file),
    // waiting for it: after many megabytes were written, the next durable write would otherwise
    // wait for all of them, wherever it runs. False when it could not.
    static bool WriteBackFileSystem(std::string_view path);
};

} // namespace platform
