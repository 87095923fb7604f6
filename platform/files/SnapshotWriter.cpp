#include "platform/files/SnapshotWriter.h"

#include "engine/Debug.h"
#include "platform/files/File.h"

namespace platform {

SnapshotWriter::SnapshotWriter(std::string filePath, std::string failure)
    : _filePath{std::move(filePath)}, _failure{std::move(failure)}
{}

SnapshotWriter::~SnapshotWriter()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    if (_thread.joinable())
        _thread.join();
}

void SnapshotWriter::Write(std::string text)
{
    {
        std::lock_guard lock(_mutex);
        _waiting = std::move(text);
        ++_handedIn;
        if (!_thread.joinable())
            _thread = std::thread([this] { Run(); });
    }
    _changed.notify_all();
}

Status SnapshotWriter::Flush()
{
    std::unique_lock lock(_mutex);
    const uint64_t target = _handedIn;
    _changed.wait(lock, [&] { return _done >= target; });
    return _last;
}

void SnapshotWriter::Run()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        // The last snapshot is written before a stop is taken.
        _changed.wait(lock, [&] { return _waiting || _stopping; });
        if (!_waiting)
            return;
        std::string text = std::move(*_waiting);
        _waiting.reset();
        const uint64_t upTo = _handedIn;
        lock.unlock();
        Status status = WriteNow(text);
        if (!status)
            engine::Debug::LogError(_failure + status.error());
        lock.lock();
        _last = std::move(status);
        _done = upTo;
        _changed.notify_all();
    }
}

Status SnapshotWriter::WriteNow(const std::string& text) const
{
    return File::WriteAtomicCreatingFolder(_filePath,
                                           {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

} // namespace platform
