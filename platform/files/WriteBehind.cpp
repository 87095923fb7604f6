/*
 * Queues whole-file writes and carries them out on one worker thread, which the first `Write`
 * starts. `Write` fills `_waiting` and `_order`; `Run` takes the front path, writes it with the
 * mutex released, records the outcome and wakes whoever sleeps in `Flush` or `Cancel`. One mutex
 * guards all this state, and one condition variable serves both the worker and the waiters.
 */
#include "platform/files/WriteBehind.h"

#include "engine/Debug.h"
#include "engine/Engine.h"

namespace platform {

WriteBehind* WriteBehind::Current()
{
    auto* engine = engine::Engine::Current();
    return engine ? &engine->Extension<WriteBehind>() : nullptr;
}

WriteBehind::~WriteBehind()
{
    {
        // Set under the mutex, so the worker cannot check the flag, miss the notify and then sleep
        // for good.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    if (_thread.joinable())
        _thread.join();
}

void WriteBehind::Write(std::string path, std::shared_ptr<const Bytes> bytes, std::string failure)
{
    {
        std::lock_guard lock(_mutex);
        // Handing in A1, B1, A2 before the worker takes A writes A2, then B1. Once A is taken its
        // entry is gone, so A2 queues behind B1.
        auto [slot, fresh] = _waiting.try_emplace(path);
        slot->second = {std::move(bytes), std::move(failure)};
        if (fresh)
            _order.push_back(std::move(path));
        if (!_thread.joinable())
            _thread = std::thread([this] { Run(); });
    }
    _changed.notify_all();
}

std::shared_ptr<const Bytes> WriteBehind::Pending(std::string_view path) const
{
    std::lock_guard lock(_mutex);
    // Waiting bytes are newer than those being written, so they are looked up first.
    if (auto slot = _waiting.find(path); slot != _waiting.end())
        return slot->second.bytes;
    if (_writing && _writingPath == path)
        return _writing;
    return nullptr;
}

Status WriteBehind::Flush()
{
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [&] { return Idle(); });
    return std::exchange(_failed, Status::Ok());
}

Status WriteBehind::Flush(std::string_view path)
{
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [&] { return !_waiting.contains(path) && !(_writing && _writingPath == path); });
    auto failed = _failedFiles.find(path);
    return failed == _failedFiles.end() ? Status::Ok() : failed->second;
}

void WriteBehind::Cancel()
{
    std::unique_lock lock(_mutex);
    _order.clear();
    _waiting.clear();
    _changed.wait(lock, [&] { return Idle(); });
}

void WriteBehind::Run()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        // What waits is written before a stop is taken.
        _changed.wait(lock, [&] { return !_order.empty() || _stopping; });
        if (_order.empty())
            return;
        const std::string path = std::move(_order.front());
        _order.pop_front();
        auto slot = _waiting.find(path);
        // Taken out and published in `_writing` under one lock, so `Pending` finds no gap between
        // the two.
        Waiting next = std::move(slot->second);
        _waiting.erase(slot);
        _writingPath = path;
        _writing = next.bytes;
        lock.unlock();
        Status status = File::WriteAtomicCreatingFolder(path, *next.bytes);
        if (!status)
            engine::Debug::LogError(next.failure + status.error());
        lock.lock();
        if (status)
            _failedFiles.erase(path);
        else {
            // Copies the status, so it must come before the move into `_failed`.
            _failedFiles.insert_or_assign(path, status);
            _failed = std::move(status);
        }
        _writing.reset();
        _writingPath.clear();
        _changed.notify_all();
    }
}

} // namespace platform
