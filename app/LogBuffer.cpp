/*
 * Keeps the newest log entries in a bounded queue, filled by a logger sink that captures this
 * object and is therefore removed in the destructor.
 */
#include "app/LogBuffer.h"

LogBuffer::LogBuffer(size_t capacity) : _capacity(capacity)
{
    _sinkId = engine::Logger::Instance().AddSink([this](const engine::LogEntry& entry) {
        std::lock_guard lock(_mutex);
        _entries.push_back(entry);
        if (_entries.size() > _capacity)
            _entries.pop_front();
    });
}

LogBuffer::~LogBuffer()
{
    engine::Logger::Instance().RemoveSink(_sinkId);
}

std::vector<engine::LogEntry> LogBuffer::Last(size_t n) const
{
    std::lock_guard lock(_mutex);
    // Asking for more than is held returns everything.
    size_t count = std::min(n, _entries.size());
    return {_entries.end() - static_cast<std::ptrdiff_t>(count), _entries.end()};
}
