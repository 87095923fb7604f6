/*
 * Packs entries into a zip by letting libzip write a temporary file, reading that file back and
 * deleting it, so callers only handle bytes in memory. The entries come from the caller, for
 * instance from a folder read in name order or from generated filler bytes.
 */
#include "devserver/ContentArchive.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <zip.h>

namespace devserver {

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

} // namespace

std::string ContentArchive::Build(const std::vector<Entry>& entries, const std::string& password,
                                  Encryption encryption, bool compress)
{
    // The process id keeps two processes apart and the atomic counter keeps calls within one
    // process apart, so no two builds share a temporary file.
    static std::atomic<int> counter{0};
    auto file = std::filesystem::temp_directory_path() /
                ("voxla-archive-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".zip");
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("Cannot create an archive");
    // Discarding drops the archive without writing it. It has to come before the throw, as nothing
    // else releases the handle.
    auto fail = [&](const std::string& what) {
        zip_discard(archive);
        std::filesystem::remove(file);
        throw std::runtime_error(what);
    };
    for (const auto& entry : entries) {
        if (entry.name.ends_with('/')) {
            if (zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8) < 0)
                fail("Cannot add the folder " + entry.name);
            continue;
        }
        // libzip reads the source when the archive is closed; the entries outlive that.
        zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        if (!source)
            fail("Cannot add " + entry.name);
        zip_int64_t index =
            zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // libzip takes over the source only when the add succeeds; after a failure it is still
            // ours to free.
            zip_source_free(source);
            fail("Cannot add " + entry.name);
        }
        auto at = static_cast<zip_uint64_t>(index);
        zip_set_file_compression(archive, at, compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        if (encryption != Encryption::None) {
            uint16_t method = encryption == Encryption::Aes256 ? ZIP_EM_AES_256 : ZIP_EM_TRAD_PKWARE;
            if (zip_file_set_encryption(archive, at, method, password.c_str()) != 0)
                fail("Cannot encrypt " + entry.name);
        }
    }
    if (zip_close(archive) != 0) {
        // A failed close leaves the handle open, so it still has to be discarded.
        zip_discard(archive);
        std::filesystem::remove(file);
        throw std::runtime_error("Cannot write the archive");
    }
    std::string bytes = ReadWhole(file);
    std::filesystem::remove(file);
    return bytes;
}

std::vector<ContentArchive::Entry> ContentArchive::FromFolder(const std::string& folder)
{
    std::vector<Entry> entries;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        if (!item.is_regular_file())
            continue;
        entries.push_back(
            {std::filesystem::relative(item.path(), folder).generic_string(), ReadWhole(item.path())});
    }
    // Directory iteration has no fixed order; sorting gives the same list for the same folder on
    // every run.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

std::string ContentArchive::Incompressible(size_t size, uint32_t seed)
{
    std::string s(size, '\0');
    // The shifts and xors below can never leave a state of zero, and the added 1 keeps seed 0 away
    // from it. Seed 0 starts at 1, becomes 270369 after the first round, and its low byte, 33, is
    // the first byte out.
    uint32_t x = seed * 2654435761u + 1;
    for (auto& c : s) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return s;
}

} // namespace devserver
