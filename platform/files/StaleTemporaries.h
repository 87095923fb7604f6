#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The temporary files of atomic writes ("NAME.tmp.XXXXXX") and of archive extraction
// ("NAME.part.XXXXXX") are renamed into place or removed when their work ends; a killed process
// leaves them behind. At start, before anything writes, they can be cleared: only regular files of
// exactly that naming are touched, never anything else.
class StaleTemporaries {
public:
    static constexpr std::string_view kAtomicWrite{".tmp."};
    static constexpr std::string_view kExtraction{".part."};
    // mkstemp's template: six letters or digits replace these.
    static constexpr std::string_view kUniqueSuffix{"XXXXXX"};

    // Whether a file name is a temporary of the app's naming (of any file when `of` is empty).
    static bool IsTemporaryName(std::string_view name, std::string_view of = {});

    // Removes every stale temporary under the folder, at any depth. Returns how many went.
    static size_t RemoveUnder(const std::string& folder);
    // Removes the stale temporaries of one file: "FILE.tmp.XXXXXX" beside it.
    static size_t RemoveBeside(const std::string& file);
};

} // namespace platform
