#pragma once

#include "platform/Status.h"
#include "platform/files/File.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

// Durable writes of whole files on a thread of their own, so the two flushes to disk of a cache
// save (milliseconds, hundreds of them under disk load) never hold up the main loop's frame.
// Files are written in the order they were first handed in; a file's bytes still waiting when
// newer ones come are replaced by them, in the same place. Each write is atomic, so a file always
// holds one whole snapshot. Until its write is done, `Pending` gives a file's newest bytes, so a
// read right after a save finds them. A failed write is logged after its `failure` text.
// Destroying the writer writes what still waits: a clean exit loses nothing.
class WriteBehind {
public:
    WriteBehind() = default;
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // The running engine's writer; null without an engine, and the caller writes in place.
    static WriteBehind* Current();

    // Hands the file's new bytes to the writer and returns at once. The folder is made first.
    void Write(std::string path, std::shared_ptr<const Bytes> bytes, std::string failure);
    // The newest bytes handed in for `path` that are not on disk yet; null when none wait.
    std::shared_ptr<const Bytes> Pending(std::string_view path) const;
    // Waits until everything handed in so far is on disk (or failed); a failure since the last
    // flush, or ok.
    Status Flush();
    // Waits until the file's bytes handed in so far are on disk; the outcome of its last write.
    Status Flush(std::string_view path);
    // Nothing handed in so far reaches the disk any more; returns once no write is under way, so
    // the caller may delete the files.
    void Cancel();

private:
    struct Waiting {
        std::shared_ptr<const Bytes> bytes;
        std::string failure;
    };

    void Run();
    bool Idle() const { return _order.empty() && !_writing; }

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    // Paths in the order they write; each has one entry in `_waiting`.
    std::deque<std::string> _order;
    std::map<std::string, Waiting, std::less<>> _waiting;
    // The write under way, readable by `Pending` until it is done.
    std::string _writingPath;
    std::shared_ptr<const Bytes> _writing;
    Status _failed{Status::Ok()};
    // The last failed write of a file, until one of it succeeds.
    std::map<std::string, Status, std::less<>> _failedFiles;
    bool _stopping{false};
    // Started with the first write.
    std::thread _thread;
};

} // namespace platform
