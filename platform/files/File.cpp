/*
 * Reads, replaces, appends to and empties whole files with POSIX calls, reporting failures as text
 * built from errno. The replacing writes all end in WriteAtomic, which fills a temporary file
 * beside the target and renames it over the target; appending and emptying work on the file in
 * place. Because errno is overwritten by later calls, the failure text is built before the
 * descriptor is closed or the temporary removed.
 */
#include "platform/files/File.h"

#include "platform/files/Directory.h"
#include "platform/files/Path.h"
#include "platform/files/StaleTemporaries.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Reads errno, so call it straight after the failing call, before any cleanup.
std::string Reason(std::string_view what, std::string_view path)
{
    return std::string{what} + " '" + std::string{path} + "': " + std::strerror(errno);
}

// A write may take only part of the data, so the loop moves on by what was accepted: if 65536 of
// 100000 bytes go out, the next call offers the other 34464. An interrupted call is repeated with
// nothing skipped. On failure errno still holds the cause for Reason.
bool WriteFully(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool File::Exists(std::string_view path)
{
    // stat follows links, so a link to a regular file counts as existing, while a folder or a
    // dangling link does not.
    struct stat st {};
    return ::stat(std::string{path}.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<Bytes> File::ReadAllBytes(std::string_view path, std::string* error)
{
    int fd = ::open(std::string{path}.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = Reason("Cannot open", path);
        return std::nullopt;
    }
    Bytes result;
    uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (error)
                *error = Reason("Cannot read", path);
            ::close(fd);
            return std::nullopt;
        }
        // Zero bytes mark the end of the file; a short read does not, so reading goes on until
        // then.
        if (n == 0)
            break;
        result.insert(result.end(), buffer, buffer + n);
    }
    ::close(fd);
    return result;
}

std::optional<std::string> File::ReadAllText(std::string_view path, std::string* error)
{
    auto bytes = ReadAllBytes(path, error);
    if (!bytes)
        return std::nullopt;
    size_t skip = 0;
    // A file of just these three bytes gives an empty text, not a failure.
    if (bytes->size() >= 3 && (*bytes)[0] == 0xEF && (*bytes)[1] == 0xBB && (*bytes)[2] == 0xBF)
        skip = 3;
    return std::string{bytes->begin() + static_cast<std::ptrdiff_t>(skip), bytes->end()};
}

Status File::WriteAtomic(std::string_view path, std::span<const uint8_t> data, mode_t mode)
{
    std::string target{path};
    std::string temp = target;
    temp.append(StaleTemporaries::kAtomicWrite).append(StaleTemporaries::kUniqueSuffix);
    // Fills in the trailing X characters within temp itself, so temp then names the real file for
    // the rename and the cleanup. The name must end with them.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return Status::Fail(Reason("Cannot create a temporary file for", path));
    auto fail = [&](std::string_view what) {
        auto reason = Reason(what, path);
        ::close(fd);
        ::unlink(temp.c_str());
        return Status::Fail(reason);
    };
    // mkostemp creates the file with mode 0600. fchmod sets the requested mode exactly, unaffected
    // by the umask, and before any data is written.
    if (::fchmod(fd, mode) != 0)
        return fail("Cannot set the mode of");
    if (!WriteFully(fd, data.data(), data.size()))
        return fail("Cannot write");
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on incomplete contents.
    if (::fsync(fd) != 0)
        return fail("Cannot flush");
    // Handled without the helper above, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        auto reason = Reason("Cannot close", path);
        ::unlink(temp.c_str());
        return Status::Fail(reason);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        // A folder where the file belongs would turn the file off for good: the app owns the
        // path, so the folder goes and the file takes its place.
        std::error_code error;
        // errno is tested first, while it still holds the rename's error. symlink_status does not
        // follow links, so a link to a folder is never cleared as if it were the folder.
        const bool cleared = (errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST) &&
                             std::filesystem::is_directory(std::filesystem::symlink_status(target, error)) &&
                             std::filesystem::remove_all(target, error) > 0 && !error;
        if (!cleared || ::rename(temp.c_str(), target.c_str()) != 0) {
            auto reason = Reason("Cannot replace", path);
            ::unlink(temp.c_str());
            return Status::Fail(reason);
        }
    }
    // Make the rename itself durable.
    auto folder = Path::GetDirectoryName(target);
    // A bare file name has no folder part, so the current folder is flushed. Failure here is not
    // reported, since the new file is already in place.
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return Status::Ok();
}

Status File::WriteAllBytes(std::string_view path, std::span<const uint8_t> data)
{
    return WriteAtomic(path, data);
}

Status File::WriteAtomicCreatingFolder(std::string_view path, std::span<const uint8_t> data)
{
    auto folder = Path::GetDirectoryName(path);
    if (!folder.empty()) {
        if (auto status = Directory::Create(folder); !status)
            return status;
    }
    return WriteAtomic(path, data);
}

Status File::WriteAllText(std::string_view path, std::string_view text)
{
    return WriteAtomic(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

Status File::AppendAllBytes(std::string_view path, std::span<const uint8_t> data)
{
    int fd = ::open(std::string{path}.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return Status::Fail(Reason("Cannot open", path));
    bool written = WriteFully(fd, data.data(), data.size());
    // Saved before close can change errno; a failed append is reported in preference to a failed
    // close.
    auto reason = written ? std::string{} : Reason("Cannot append to", path);
    if (::close(fd) != 0 && written)
        return Status::Fail(Reason("Cannot close", path));
    return written ? Status::Ok() : Status::Fail(reason);
}

Status File::Delete(std::string_view path)
{
    if (::unlink(std::string{path}.c_str()) != 0 && errno != ENOENT)
        return Status::Fail(Reason("Cannot delete", path));
    return Status::Ok();
}

Status File::Empty(std::string_view path)
{
    // O_NOFOLLOW refuses a link as the last part of the path, and O_NONBLOCK keeps the open from
    // waiting on a pipe without a reader.
    int fd = ::open(std::string{path}.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Status::Fail(Reason("Cannot open", path));
    struct stat info {};
    bool emptied = ::fstat(fd, &info) == 0;
    if (emptied && !S_ISREG(info.st_mode)) {
        // fstat succeeded and left no cause behind, so one is set for Reason to report.
        errno = EINVAL;
        emptied = false;
    }
    emptied = emptied && ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
    auto reason = emptied ? std::string{} : Reason("Cannot empty", path);
    ::close(fd);
    return emptied ? Status::Ok() : Status::Fail(reason);
}

bool File::WriteBackFileSystem(std::string_view path)
{
    // syncfs needs just some descriptor on the file system, so read-only is enough and a folder
    // works too.
    int fd = ::open(std::string(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool done = ::syncfs(fd) == 0;
    ::close(fd);
    return done;
}

} // namespace platform
