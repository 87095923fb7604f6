#pragma once

#include "platform/Status.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
        bool isEncrypted{false};
        uint64_t size{0};
    };

    struct ExtractOptions {
        // Write every file directly into the folder under its last name component.
        bool flatten{false};
        size_t maxEntries{20'000};
        // A module with its media unpacks to a few hundred megabytes at most; beyond 1 GiB an
        // archive is taken for a bomb rather than content.
        uint64_t maxTotalBytes{1ull << 30};
        // Content compresses by a factor of ten or so (text) or hardly at all (pictures, sound);
        // an archive that unpacks to more than 100 times its own size is refused.
        uint64_t maxExpansionRatio{100};
        // Checked between entries (another thread may set it): a set flag stops the extraction
        // as a failure.
        const std::atomic<bool>* cancelled{nullptr};
    };

    struct ExtractResult {
        Status status{Status::Ok()};
        std::vector<std::string> written; // full paths, in archive order
        std::vector<std::string> refused; // entry names that would leave the folder, or links
    };

    // Large blocks keep the system calls per megabyte few; the buffer lives on the heap.
    static constexpr size_t BlockSize = 256 * 1024;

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
    // that would leave the folder (absolute, "..", backslash, NUL), symbolic links and, in an
    // archive opened with a password, unencrypted files are refused and skipped. Each file goes
    // through a temporary file renamed into place. Too many entries or too many bytes (in all, or
    // for the archive's size) fail before anything is written, and again when the data turns out
    // larger than declared; the first read or write error stops, keeping the files written before
    // it. An archive that leaves no file written fails.
    ExtractResult ExtractTo(std::string_view folder, const ExtractOptions& options);
    ExtractResult ExtractTo(std::string_view folder) { return ExtractTo(folder, ExtractOptions{}); }

    // Extracts into a fresh folder beside `folder` and puts it in the folder's place only when the
    // whole archive came out; otherwise the fresh folder goes and `folder` stays as it was. Paths
    // in `written` name the files in their final place.
    ExtractResult ReplaceFolderWith(std::string_view folder, const ExtractOptions& options);
    ExtractResult ReplaceFolderWith(std::string_view folder)
    {
        return ReplaceFolderWith(folder, ExtractOptions{});
    }

    // For a folder that several archives share: extracts into a fresh folder beside `folder` and,
    // only when the whole archive came out, moves its files one by one into `folder` (created
    // when missing), replacing files of the same name and leaving the others. A failed
    // extraction leaves `folder` as it was. Paths in `written` name the files in their final place.
    ExtractResult MergeIntoFolder(std::string_view folder, const ExtractOptions& options);
    ExtractResult MergeIntoFolder(std::string_view folder)
    {
        return MergeIntoFolder(folder, ExtractOptions{});
    }

private:
    // What the fast read of traditionally encrypted entries needs beside the public entry.
    struct RawEntry {
        uint16_t encryption{0};
        int32_t compression{0};
        uint32_t crc{0};
        bool crcValid{false};
        int64_t mtime{0};
        uint64_t compressedSize{0}; // 0 when unknown
    };

    explicit ZipArchive(zip* archive);
    Status ReadEntries();
    // Traditional PKWARE decryption with a table-driven key update and zlib's inflate; none when
    // the entry is not of that kind or its check byte does not match (libzip then reads it and
    // reports the error as before), so nothing has reached the sink.
    std::optional<Status> ReadTraditional(size_t index,
                                          const std::function<Status(std::span<const uint8_t>)>& sink);
    // A fresh folder beside `folder`, for an extraction that goes into place only when whole.
    static Status MakeFreshSibling(std::string_view folder, std::string& target, std::string& fresh);

    zip* _archive{nullptr};
    std::string _password;
    bool _passwordSet{false};
    uint64_t _archiveBytes{0};
    std::vector<uint8_t> _buffer;
    std::vector<Entry> _entries;
    std::vector<RawEntry> _raw;
    std::vector<uint8_t> _block;
    std::vector<uint8_t> _out;
};

} // namespace platform
