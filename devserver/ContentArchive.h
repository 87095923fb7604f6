#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

// Builds the password-protected zip archives the server hands out, from entries in memory or
// from a source folder, as the content service would publish them.
class ContentArchive {
public:
    enum class Encryption { Aes256, Pkware, None };

    struct Entry {
        std::string name; // '/'-separated; a trailing '/' makes a folder entry
        std::string data{};
    };

    // Throws std::runtime_error when libzip refuses an entry.
    static std::string Build(const std::vector<Entry>& entries, const std::string& password,
                             Encryption encryption = Encryption::Aes256, bool compress = true);
    // Every file below the folder, named by its path relative to it, in name order.
    static std::vector<Entry> FromFolder(const std::string& folder);
    // Bytes that do not compress (the same for the same seed), so an archive holding them keeps
    // their size.
    static std::string Incompressible(size_t size, uint32_t seed);
};

} // namespace devserver
