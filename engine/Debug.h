#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

// Ordered by severity; the filter lets through a level and everything more severe.
enum class LogType { Log = 0, Warning = 1, Assert = 2, Error = 3, Exception = 4 };

std::string_view LogTypeName(LogType);

struct LogEntry {
    LogType type{LogType::Log};
    std::string message;
    std::string context; // name of the context object, empty when none
};

// The process-wide log. Any thread may log; sinks run under the log's lock, so they must not log.
class Logger {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static Logger& Instance();

    void Write(LogType, std::string message, const Object* context = nullptr);

    // Entries less severe than the filter are dropped. Assertions and exceptions always pass an
    // error filter, as they are errors. The one setter of the filter: the application calls it
    // once where it starts (app/VoxlaApp.cpp) with Debug::BuildFilter(); components never do.
    void SetFilter(LogType minimum);
    LogType Filter() const;
    bool IsEnabled(LogType) const;

    // Returns an id for RemoveSink. The default sink (standard error) can be muted for tests.
    int AddSink(Sink);
    void RemoveSink(int id);
    void SetConsoleEnabled(bool);

private:
    Logger() = default;

    mutable std::mutex _mutex;
    LogType _filter{LogType::Log};
    bool _console{true};
    int _nextSinkId{1};
    std::vector<std::pair<int, Sink>> _sinks;
};

// The logging face the application calls.
class Debug {
public:
    static void Log(std::string message, const Object* context = nullptr);
    static void LogWarning(std::string message, const Object* context = nullptr);
    static void LogError(std::string message, const Object* context = nullptr);
    static void LogAssertion(std::string message, const Object* context = nullptr);
    static void LogException(const std::exception&, const Object* context = nullptr);

    // The application-wide filter's level: every level in debug builds, errors only otherwise.
    static LogType BuildFilter();
};

// Collects log entries while it lives; tests read them.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<LogEntry> Entries(LogType) const;
    // True when an entry of that type contains the text.
    bool Contains(LogType, std::string_view text) const;
    size_t Count(LogType) const;
    void Clear();

private:
    int _sinkId{0};
    mutable std::mutex _mutex;
    std::vector<LogEntry> _entries;
};

} // namespace engine
