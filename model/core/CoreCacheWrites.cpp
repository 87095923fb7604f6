/*
 * Orders the writes of one cache file by generation number. A save takes its number from Begin,
 * hands its bytes to Commit and ends with Finish; Commit writes only while the number is above
 * both the last landed and the last cancelled one. One mutex guards the counters, and Finish,
 * Commit and Cancel wake whoever sleeps in WaitForPending.
 */
#include "model/core/CoreCacheWrites.h"

#include "engine/Engine.h"
#include "platform/files/Directory.h"
#include "platform/files/Path.h"

#include <algorithm>
#include <map>

namespace model {

namespace {

// The engine's writes by file, held as long as a store or a worker holds them.
class CacheFiles {
public:
    std::shared_ptr<CoreCacheWrites> For(const std::string& path)
    {
        auto& slot = _files[path];
        auto writes = slot.lock();
        // An expired slot means no store or worker holds the old counters any more, so starting
        // again from zero cannot clash with a generation still in use.
        if (!writes) {
            writes = std::make_shared<CoreCacheWrites>();
            slot = writes;
        }
        return writes;
    }

private:
    std::map<std::string, std::weak_ptr<CoreCacheWrites>> _files;
};

} // namespace

std::shared_ptr<CoreCacheWrites> CoreCacheWrites::ForFile(const std::string& path)
{
    if (auto* engine = engine::Engine::Current())
        return engine->Extension<CacheFiles>().For(path);
    return std::make_shared<CoreCacheWrites>();
}

uint64_t CoreCacheWrites::Begin()
{
    std::lock_guard lock(_mutex);
    ++_inFlight;
    return ++_issued;
}

void CoreCacheWrites::Finish()
{
    {
        std::lock_guard lock(_mutex);
        --_inFlight;
    }
    _finished.notify_all();
}

bool CoreCacheWrites::Superseded(uint64_t generation) const
{
    std::lock_guard lock(_mutex);
    return generation <= std::max(_landed, _cancelled);
}

platform::Status CoreCacheWrites::Commit(uint64_t generation, const std::string& path,
                                         const platform::Bytes& bytes)
{
    {
        std::lock_guard lock(_mutex);
        // With generation 5 landed, a late 4 returns Ok and leaves the file alone. Check and write
        // share one lock, so no newer generation can slip in between them.
        if (generation <= std::max(_landed, _cancelled))
            return platform::Status::Ok();
        // As the serializer writes a file: the folder first, then an atomic replace.
        if (auto folder = platform::Path::GetDirectoryName(path); !folder.empty())
            if (auto status = platform::Directory::Create(folder); !status)
                return status;
        if (auto status = platform::File::WriteAtomic(path, bytes); !status)
            return status;
        // Set only after the replace succeeded, so a failed write does not shut out an older
        // generation that is still encoding.
        _landed = generation;
    }
    _finished.notify_all();
    return platform::Status::Ok();
}

void CoreCacheWrites::Cancel()
{
    {
        std::lock_guard lock(_mutex);
        // With 7 issued, generations up to 7 are dropped, while the next save takes 8 and can
        // land.
        _cancelled = _issued;
    }
    _finished.notify_all();
}

// Reads the counters without locking, so the caller must hold the mutex, as the wait's predicate
// does.
bool CoreCacheWrites::Settled() const
{
    // Once the newest generation has landed or was cancelled, nothing older can land.
    return _inFlight == 0 || _issued <= std::max(_landed, _cancelled);
}

void CoreCacheWrites::WaitForPending()
{
    std::unique_lock lock(_mutex);
    _finished.wait(lock, [this] { return Settled(); });
}

} // namespace model
