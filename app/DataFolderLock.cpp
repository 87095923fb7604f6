/*
 * Holds an exclusive flock for as long as its descriptor stays open. Acquire opens and locks the
 * file, moves pass the descriptor on, and destruction closes it; -1 means nothing is held.
 */
#include "app/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

DataFolderLock::~DataFolderLock()
{
    if (_fd >= 0)
        ::close(_fd); // closing the descriptor releases the lock
}

// The source is left with -1, so its destructor cannot close the descriptor now owned here.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept
{
    if (this != &other) {
        if (_fd >= 0)
            ::close(_fd);
        _fd = std::exchange(other._fd, -1);
    }
    return *this;
}

DataFolderLock DataFolderLock::Acquire(const std::string& dataFolder)
{
    const std::string path = LockFileFor(dataFolder);
    std::error_code error;
    // A failure here is not reported, as the open below then fails with its own reason.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw std::runtime_error("cannot lock " + dataFolder + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may change errno.
        const int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK)
            throw std::runtime_error("another voxla is using " + dataFolder);
        throw std::runtime_error("cannot lock " + dataFolder + ": " + std::strerror(cause));
    }
    return DataFolderLock(fd);
}
