#pragma once

#include "platform/Status.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace platform {

// A zip archive opened for reading: from a file with a password (traditional PKWARE or AES), or
// a plain one from bytes held in memory.
class ZipArchive {
public:
    struct Entry {
        std::string fullName;      // '/'-separated, as stored
        std::string directoryName; // everything before the last '/'
        std::string fileName;      // after the last '/'; empty for a folder entry
        bool isDirectory{false};
        bool isSymlink{false};
        uint64_t size{0};
    };

    struct ExtractOptions {
        // Write every file directly into the folder under its last name component.
        bool flatten{false};
        size_t maxEntries{20'000};
        uint64_t maxTotalBytes{4ull << 30};
    };

    struct ExtractResult {
        Status status{Status::Ok()};
        std::vector<std::string> written; // full paths, in archive order
        std::vector<std::string> refused; // entry names that would leave the folder, or links
    };

    static constexpr size_t BlockSize = 4096;

    static std::unique_ptr<ZipArchive> OpenFile(std::string_view path, std::string_view password,
                                                std::string* error);
    // The bytes are copied; the archive does not depend on them afterwards.
    static std::unique_ptr<ZipArchive> OpenBuffer(std::span<const uint8_t> bytes, std::string* error);

    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::vector<Entry>& Entries() const { return _entries; }

    // Streams the entry's data in blocks of at most BlockSize bytes. A wrong password or damaged
    // data fails here; a sink that fails stops the read with its status.
    Status ReadEntry(size_t index, const std::function<Status(std::span<const uint8_t>)>& sink);

    // Extracts into `folder` (created when missing), entry by entry in archive order. Entries
    // that would leave the folder (absolute, "..", backslash, NUL) and symbolic links are
    // refused and skipped. Each file goes through a temporary file renamed into place. Too many
    // entries or too many bytes fail before anything is written; the first read or write error
    // stops, keeping the files written before it.
    ExtractResult ExtractTo(std::string_view folder, const ExtractOptions& options);
    ExtractResult ExtractTo(std::string_view folder) { return ExtractTo(folder, ExtractOptions{}); }

private:
    explicit ZipArchive(zip* archive);
    Status ReadEntries();

    zip* _archive{nullptr};
    std::vector<uint8_t> _buffer;
    std::vector<Entry> _entries;
};

} // namespace platform
