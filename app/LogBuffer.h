#pragma once

#include "engine/Debug.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

// The app's log sink: the latest entries, for the console's `log` command. Any thread may log.
class LogBuffer {
public:
    explicit LogBuffer(size_t capacity = 2000);
    ~LogBuffer();
    LogBuffer(const LogBuffer&) = delete;
    LogBuffer& operator=(const LogBuffer&) = delete;

    // The last n entries, oldest first.
    std::vector<engine::LogEntry> Last(size_t n) const;

private:
    size_t _capacity{0};
    int _sinkId{0};
    mutable std::mutex _mutex;
    std::deque<engine::LogEntry> _entries;
};
