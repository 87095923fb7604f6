/*
 * Recognises leftover temporaries by name and clears them, either in a whole tree or beside one
 * file. Every decision rests on splitting a name into base, infix and six-character ending. Files
 * are removed as the walk meets them; folders are collected first and dealt with afterwards, when
 * a stepped-aside folder is either put back or deleted. It must run before writers start, since a
 * temporary still in use has the same kind of name.
 */
#include "platform/files/StaleTemporaries.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

bool IsUniqueSuffix(std::string_view text)
{
    if (text.size() != StaleTemporaries::kUniqueSuffix.size())
        return false;
    // The cast is needed because isalnum is undefined for negative char values.
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool RemoveIfStale(const fs::directory_entry& entry, std::string_view of)
{
    std::error_code error;
    // Not through a link: a symbolic link of that name is not ours.
    if (!entry.is_regular_file(error) || entry.is_symlink(error))
        return false;
    if (!StaleTemporaries::IsTemporaryName(entry.path().filename().string(), of))
        return false;
    // True only when this call deleted the file, so one that vanished in the meantime is not
    // counted.
    return fs::remove(entry.path(), error);
}

// The NAME of "NAME{infix}XXXXXX", or nothing when the name is not of that form.
std::optional<std::string_view> BaseOf(std::string_view name, std::string_view infix)
{
    // For "pic.png.tmp.a1B2c3" the tail is 5 + 6 = 11 of 18 characters, which leaves the 7 of
    // "pic.png". A name no longer than the tail has no base and is refused.
    const size_t tail = infix.size() + StaleTemporaries::kUniqueSuffix.size();
    if (name.size() <= tail)
        return std::nullopt;
    const std::string_view base = name.substr(0, name.size() - tail);
    if (name.substr(base.size(), infix.size()) != infix ||
        !IsUniqueSuffix(name.substr(name.size() - StaleTemporaries::kUniqueSuffix.size())))
        return std::nullopt;
    return base;
}

} // namespace

bool StaleTemporaries::IsTemporaryName(std::string_view name, std::string_view of)
{
    // The stepped-aside infix is left out on purpose: such a folder may hold the only copy and
    // needs its own handling.
    for (std::string_view infix : {kAtomicWrite, kExtraction})
        if (auto base = BaseOf(name, infix); base && (of.empty() || *base == of))
            return true;
    return false;
}

bool StaleTemporaries::IsSteppedAsideName(std::string_view name)
{
    return BaseOf(name, kSteppedAside).has_value();
}

size_t StaleTemporaries::RemoveUnder(const std::string& folder)
{
    size_t removed = 0;
    std::vector<fs::path> extractionFolders;
    std::vector<fs::path> asideFolders;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::directory_entry& entry = *it;
        std::error_code kind;
        // A link to a folder takes this branch too; RemoveIfStale then refuses it, so the link
        // stays and its target is not entered.
        if (entry.is_symlink(kind) || !entry.is_directory(kind)) {
            if (RemoveIfStale(entry, {}))
                ++removed;
            continue;
        }
        // Folders are dealt with once the walk is over; nothing inside them needs a look.
        const std::string name = entry.path().filename().string();
        if (BaseOf(name, kExtraction)) {
            extractionFolders.push_back(entry.path());
            // Without this the walk would go inside and count temporaries there that leave with
            // the folder anyway.
            it.disable_recursion_pending();
        } else if (IsSteppedAsideName(name)) {
            asideFolders.push_back(entry.path());
            it.disable_recursion_pending();
        }
    }
    for (const fs::path& path : extractionFolders) {
        std::error_code failed;
        fs::remove_all(path, failed);
        if (!failed)
            ++removed;
    }
    for (const fs::path& path : asideFolders) {
        // "pack.old.a1B2c3" leads back to "pack" in the same parent. Dereferencing is valid
        // because only names that passed IsSteppedAsideName were collected.
        const fs::path original =
            path.parent_path() / std::string{*BaseOf(path.filename().string(), kSteppedAside)};
        std::error_code failed;
        // Even a dangling link at the original name counts as present, so it is not overwritten.
        // The rename or removal sets `failed` anew, so the check below speaks of that step alone.
        if (!fs::exists(fs::symlink_status(original, failed)))
            fs::rename(path, original, failed);
        else
            fs::remove_all(path, failed);
        if (!failed)
            ++removed;
    }
    return removed;
}

size_t StaleTemporaries::RemoveBeside(const std::string& file)
{
    const fs::path path(file);
    const std::string name = path.filename().string();
    // An empty name, as from a path ending in '/', would match the temporaries of any file in
    // RemoveIfStale, so it stops here.
    if (name.empty())
        return 0;
    size_t removed = 0;
    std::error_code error;
    fs::directory_iterator it(path.parent_path().empty() ? fs::path(".") : path.parent_path(), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error))
        if (RemoveIfStale(*it, name))
            ++removed;
    return removed;
}

} // namespace platform
