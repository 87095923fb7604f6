#pragma once

#include "platform/Status.h"
#include "platform/files/WriteBehind.h"

#include <string>

namespace platform {

// Writes whole snapshots of one file on a thread of its own, so a durable write (its two flushes
// to disk take milliseconds, far more under load) never holds up the caller's frame. Snapshots
// reach the file in the order they were handed in; one still waiting when a newer comes is
// replaced by it, since the newer holds all it said. Each write is atomic, so the file always
// holds one whole snapshot. A failed write is logged after `failure` ("Preferences were not
// saved: "). Destroying the writer waits for the last snapshot: a clean exit loses nothing.
class SnapshotWriter {
public:
    SnapshotWriter(std::string filePath, std::string failure);
    ~SnapshotWriter();
    SnapshotWriter(const SnapshotWriter&) = delete;
    SnapshotWriter& operator=(const SnapshotWriter&) = delete;

    // Hands `text` to the writer and returns at once.
    void Write(std::string text);
    // Waits until every snapshot handed in so far is on disk (or failed); the outcome of the
    // last write.
    Status Flush();

    const std::string& filePath() const { return _filePath; }

private:
    const std::string _filePath;
    const std::string _failure;
    // One file's road through the writer every cache takes.
    WriteBehind _writes;
};

} // namespace platform
