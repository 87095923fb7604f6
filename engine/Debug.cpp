/*
 * Sends log messages through one shared Logger, which filters them by type, prints them to stderr
 * when the console is on and hands them to its sinks. The Debug functions only choose the type.
 * LogCapture registers itself as a sink for its lifetime and keeps copies of the entries for later
 * queries, so it holds only what passed the filter.
 */
#include "engine/Debug.h"

#include "engine/Application.h"
#include "engine/Object.h"

#include <algorithm>
#include <cstdio>

namespace engine {

// Write prints the result's data() with %s, so each name must stay a null-terminated literal.
std::string_view LogTypeName(LogType type)
{
    switch (type) {
    case LogType::Log:
        return "Info";
    case LogType::Warning:
        return "Warning";
    case LogType::Assert:
        return "Assert";
    case LogType::Error:
        return "Error";
    case LogType::Exception:
        return "Exception";
    }
    return "Info";
}

Logger& Logger::Instance()
{
    static Logger logger;
    return logger;
}

void Logger::Write(LogType type, std::string message, const Object* context)
{
    LogEntry entry{type, std::move(message), context ? context->name() : std::string{}};
    std::lock_guard lock(_mutex);
    // Types compare by their enum values, so the order of LogType decides what a filter drops.
    // Assert passes whatever the filter; IsEnabled must apply the same test.
    if (static_cast<int>(type) < static_cast<int>(_filter) && type != LogType::Assert)
        return;
    if (_console) {
        if (entry.context.empty())
            std::fprintf(stderr, "[%s] %s\n", LogTypeName(type).data(), entry.message.c_str());
        else
            std::fprintf(stderr, "[%s] %s (%s)\n", LogTypeName(type).data(), entry.message.c_str(),
                         entry.context.c_str());
    }
    // Sinks run under the lock and even with the console off. A sink must not add or remove sinks,
    // since that would change the list being walked.
    for (auto& [id, sink] : _sinks)
        sink(entry);
}

void Logger::SetFilter(LogType minimum)
{
    std::lock_guard lock(_mutex);
    _filter = minimum;
}

LogType Logger::Filter() const
{
    std::lock_guard lock(_mutex);
    return _filter;
}

bool Logger::IsEnabled(LogType type) const
{
    std::lock_guard lock(_mutex);
    return static_cast<int>(type) >= static_cast<int>(_filter) || type == LogType::Assert;
}

int Logger::AddSink(Sink sink)
{
    std::lock_guard lock(_mutex);
    // Ids count up and are not handed out again after a removal, so an old id cannot remove a
    // later sink.
    int id = _nextSinkId++;
    _sinks.emplace_back(id, std::move(sink));
    return id;
}

void Logger::RemoveSink(int id)
{
    std::lock_guard lock(_mutex);
    std::erase_if(_sinks, [id](const auto& s) { return s.first == id; });
}

void Logger::SetConsoleEnabled(bool enabled)
{
    std::lock_guard lock(_mutex);
    _console = enabled;
}

void Debug::Log(std::string message, const Object* context)
{
    Logger::Instance().Write(LogType::Log, std::move(message), context);
}

void Debug::LogWarning(std::string message, const Object* context)
{
    Logger::Instance().Write(LogType::Warning, std::move(message), context);
}

void Debug::LogError(std::string message, const Object* context)
{
    Logger::Instance().Write(LogType::Error, std::move(message), context);
}

void Debug::LogAssertion(std::string message, const Object* context)
{
    Logger::Instance().Write(LogType::Assert, std::move(message), context);
}

void Debug::LogException(const std::exception& e, const Object* context)
{
    // Only the what() text is kept, not the exception's type.
    Logger::Instance().Write(LogType::Exception, std::string(e.what()), context);
}

LogType Debug::BuildFilter()
{
    // This only computes the filter; it takes effect once passed to SetFilter.
    return Application::isDebugBuild() ? LogType::Log : LogType::Error;
}

LogCapture::LogCapture()
{
    // The sink holds this object's address, so the capture must stay in place until its destructor
    // removes the sink.
    _sinkId = Logger::Instance().AddSink([this](const LogEntry& e) {
        std::lock_guard lock(_mutex);
        _entries.push_back(e);
    });
}

LogCapture::~LogCapture()
{
    // RemoveSink waits for the lock Write holds while calling sinks, so no other thread is still
    // adding an entry when the members are destroyed.
    Logger::Instance().RemoveSink(_sinkId);
}

std::vector<LogEntry> LogCapture::Entries() const
{
    std::lock_guard lock(_mutex);
    return _entries;
}

std::vector<LogEntry> LogCapture::Entries(LogType type) const
{
    std::lock_guard lock(_mutex);
    std::vector<LogEntry> out;
    std::copy_if(_entries.begin(), _entries.end(), std::back_inserter(out),
                 [type](const LogEntry& e) { return e.type == type; });
    return out;
}

bool LogCapture::Contains(LogType type, std::string_view text) const
{
    std::lock_guard lock(_mutex);
    // The match is a case-sensitive substring; an empty text matches any entry of the type.
    return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        return e.type == type && e.message.find(text) != std::string::npos;
    });
}

size_t LogCapture::Count(LogType type) const
{
    std::lock_guard lock(_mutex);
    return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(),
                                             [type](const LogEntry& e) { return e.type == type; }));
}

void LogCapture::Clear()
{
    std::lock_guard lock(_mutex);
    _entries.clear();
}

} // namespace engine
