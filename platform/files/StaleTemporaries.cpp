#include "platform/files/StaleTemporaries.h"

#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace platform {

namespace {

bool IsUniqueSuffix(std::string_view text)
{
    if (text.size() != StaleTemporaries::kUniqueSuffix.size())
        return false;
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
    return fs::remove(entry.path(), error);
}

} // namespace

bool StaleTemporaries::IsTemporaryName(std::string_view name, std::string_view of)
{
    for (std::string_view infix : {kAtomicWrite, kExtraction}) {
        const size_t tail = infix.size() + kUniqueSuffix.size();
        if (name.size() <= tail)
            continue;
        const std::string_view base = name.substr(0, name.size() - tail);
        if (name.substr(base.size(), infix.size()) != infix ||
            !IsUniqueSuffix(name.substr(name.size() - kUniqueSuffix.size())))
            continue;
        if (of.empty() || base == of)
            return true;
    }
    return false;
}

size_t StaleTemporaries::RemoveUnder(const std::string& folder)
{
    size_t removed = 0;
    std::error_code error;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (RemoveIfStale(*it, {}))
            ++removed;
    return removed;
}

size_t StaleTemporaries::RemoveBeside(const std::string& file)
{
    const fs::path path(file);
    const std::string name = path.filename().string();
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
