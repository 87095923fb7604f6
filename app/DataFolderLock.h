#pragma once

#include <string>

// An advisory lock that keeps a data folder to one running app. The lock file lies beside the
// folder ("DATA.lock"), never inside it: the resets empty the folder while the app runs.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;

    static std::string LockFileFor(const std::string& dataFolder) { return dataFolder + ".lock"; }

    // Takes the lock, creating the lock file's folder when needed. Throws std::runtime_error with
    // "another voxla is using DATA" when another process holds it, or why the lock could not be
    // taken.
    static DataFolderLock Acquire(const std::string& dataFolder);

    bool held() const { return _fd >= 0; }

private:
    explicit DataFolderLock(int fd) : _fd(fd) {}

    int _fd{-1};
};
