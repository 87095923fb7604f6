/*
 * Lists, creates and deletes folders through std::filesystem, taking file system failures as error
 * codes instead of exceptions. GetFiles and GetDirectories share one helper that returns full
 * paths and reports no error, while GetNames returns bare names and tells failure from an empty
 * folder. Sorting keeps results independent of the order in which the file system hands out
 * entries.
 */
#include "platform/files/Directory.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::vector<std::string> List(std::string_view path, bool wantFolders)
{
    std::vector<std::string> result;
    std::error_code ec;
    for (fs::directory_iterator it{fs::path{path}, ec}, end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // Looks at the entry itself, so a symbolic link counts as neither file nor folder and is
        // left out, whatever it points to.
        auto status = it->symlink_status(typeError);
        if (typeError)
            continue;
        if (wantFolders ? fs::is_directory(status) : fs::is_regular_file(status))
            result.push_back(it->path().string());
    }
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace

std::optional<std::vector<std::string>> Directory::GetNames(std::string_view path)
{
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it{fs::path{path}, ec};
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    // Names gathered before an error are dropped, so an empty list means a folder that was read
    // and holds nothing.
    if (ec)
        return std::nullopt;
    std::sort(names.begin(), names.end());
    return names;
}

bool Directory::Exists(std::string_view path)
{
    std::error_code ec;
    return fs::is_directory(fs::path{path}, ec);
}

Status Directory::Create(std::string_view path)
{
    std::error_code ec;
    fs::create_directories(fs::path{path}, ec);
    if (ec || !Exists(path))
        return Status::Fail("Cannot create the folder '" + std::string{path} + "': " + ec.message());
    return Status::Ok();
}

std::vector<std::string> Directory::GetFiles(std::string_view path)
{
    return List(path, false);
}

std::vector<std::string> Directory::GetDirectories(std::string_view path)
{
    return List(path, true);
}

Status Directory::Delete(std::string_view path)
{
    std::error_code ec;
    // A missing folder is no error for remove_all, so deleting it succeeds.
    fs::remove_all(fs::path{path}, ec);
    if (ec)
        return Status::Fail("Cannot delete the folder '" + std::string{path} + "': " + ec.message());
    return Status::Ok();
}

} // namespace platform
