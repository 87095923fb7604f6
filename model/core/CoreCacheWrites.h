#pragma once

#include "platform/Status.h"
#include "platform/files/File.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace model {

// The order of the core cache's writes. Every save takes a generation on the main loop; the
// encoded bytes of a generation reach the file only when no newer generation got there first and
// no reset cancelled it, so a save that finishes late never puts an older snapshot back. Writes
// happen one at a time under the lock, so a cancel returns only once no write is under way.
// Shared by the store and the workers encoding its snapshots.
class CoreCacheWrites {
public:
    // Main loop: the writes of this file, one for every store of the running engine that writes it
    // (so that a store loading sees what another one is still writing); without an engine, a
    // store's own.
    static std::shared_ptr<CoreCacheWrites> ForFile(const std::string& path);

    // Main loop: the generation of a new save, counted as in flight until `Finish`.
    uint64_t Begin();
    void Finish();

    // True when the generation can no longer reach the file (a newer one did, or a reset).
    bool Superseded(uint64_t generation) const;

    // Writes the bytes of `generation` to `path` (temporary file, then rename) unless it is
    // superseded, which counts as done: the newer file is the right one.
    platform::Status Commit(uint64_t generation, const std::string& path, const platform::Bytes& bytes);

    // No generation taken so far reaches the file any more; returns once no write is under way.
    void Cancel();
    // Returns once every save in flight that can still reach the file has done so or failed.
    void WaitForPending();

private:
    bool Settled() const;

    mutable std::mutex _mutex;
    std::condition_variable _finished;
    uint64_t _issued{0};
    uint64_t _landed{0};
    uint64_t _cancelled{0};
    int _inFlight{0};
};

} // namespace model
