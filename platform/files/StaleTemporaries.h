#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The temporary files of atomic writes ("NAME.tmp.XXXXXX") and of archive extraction
// ("NAME.part.XXXXXX"), the fresh folders an archive is extracted into ("NAME.part.XXXXXX") and
// the folder a replaced one steps aside into ("NAME.old.XXXXXX") are renamed into place or removed
// when their work ends; a killed process leaves them behind. At start, before anything writes,
// they can be cleared: only regular files and folders of exactly that naming are touched, never
// anything else, and no link is followed.
class StaleTemporaries {
public:
    static constexpr std::string_view kAtomicWrite{".tmp."};
    static constexpr std::string_view kExtraction{".part."};
    static constexpr std::string_view kSteppedAside{".old."};
    // mkstemp's template: six letters or digits replace these.
    static constexpr std::string_view kUniqueSuffix{"XXXXXX"};

    // Whether a file name is a temporary of the app's naming (of any file when `of` is empty).
    static bool IsTemporaryName(std::string_view name, std::string_view of = {});

    // The folder NAME steps aside into while its replacement moves in: "NAME.old.XXXXXX".
    static bool IsSteppedAsideName(std::string_view name);

    // Removes every stale temporary under the folder, at any depth: files, extraction folders
    // with what they hold, and stepped-aside folders. A stepped-aside folder whose NAME is
    // missing (a kill between the two renames of a replacement) goes back in place instead, so
    // the folder is as it was before the replacement began. Returns how many went or came back.
    static size_t RemoveUnder(const std::string& folder);
    // Removes the stale temporaries of one file: "FILE.tmp.XXXXXX" beside it.
    static size_t RemoveBeside(const std::string& file);
};

} // namespace platform
