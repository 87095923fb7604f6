#pragma once

#include "helpernet/LogLevel.h"
#include "helpernet/reflect/TypeName.h"

#include "engine/Signal.h"

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace ZarvoHelper {

class NetError;
class SocketException;

// A named logger in a tree: a message travels from the logger it was given to up through its
// ancestors; it reaches the platform log at most once and the file of every admitting logger.
class Log : public std::enable_shared_from_this<Log> {
public:
    static constexpr const char* LOG_NAME = "k4";
    // The prefix of log file names: "<prefix>-<FullName>.log" in the working directory.
    static constexpr const char* kFilePrefix = "zarvo";

    explicit Log(std::string name);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    static std::shared_ptr<Log> GetLogger(const std::string& name);
    template <class T> static std::shared_ptr<Log> GetLogger()
    {
        std::string name = TypeNameOf<T>();
        if (auto colon = name.rfind("::"); colon != std::string::npos)
            name = name.substr(colon + 2);
        return GetLogger(name);
    }
    // Switches every registered logger's file off and empties the table.
    static void Reset();
    // Raised once for each logger the table gains.
    static engine::Signal<std::shared_ptr<Log>>& OnLoggerAdded();

    std::shared_ptr<Log> Child(const std::string& name);

    Log& ToConsole(bool enabled);
    Log& ShowName(bool enabled);
    // Throws std::runtime_error when the file cannot be opened.
    Log& ToFile(bool enabled);
    Log& WithError() { return WithLevel(LogLevel::ERROR); }
    Log& WithWarn() { return WithLevel(LogLevel::WARN); }
    Log& WithInfo() { return WithLevel(LogLevel::INFO); }
    Log& WithDebug() { return WithLevel(LogLevel::DEBUG); }
    Log& WithTrace() { return WithLevel(LogLevel::TRACE); }
    Log& WithLevel(LogLevel level);

    bool IsError() const { return Admits(LogLevel::ERROR); }
    bool IsWarn() const { return Admits(LogLevel::WARN); }
    bool IsInfo() const { return Admits(LogLevel::INFO); }
    bool IsDebug() const { return Admits(LogLevel::DEBUG); }
    bool IsTrace() const { return Admits(LogLevel::TRACE); }

    const std::string& FullName() const { return _fullName; }
    const std::string& Name() const { return _name; }
    LogLevel Level() const { return _level; }
    std::shared_ptr<Log> Parent() const { return _parent.lock(); }
    bool IsEditorSelected{false};

    // Message forms: formatted as a composite format ("{0}") only when arguments are given.
    template <class... A> void Error(std::string_view message, const A&... args) { Print(LogLevel::ERROR, message, args...); }
    template <class... A> void Warn(std::string_view message, const A&... args) { Print(LogLevel::WARN, message, args...); }
    template <class... A> void Info(std::string_view message, const A&... args) { Print(LogLevel::INFO, message, args...); }
    template <class... A> void Debug(std::string_view message, const A&... args) { Print(LogLevel::DEBUG, message, args...); }
    template <class... A> void Trace(std::string_view message, const A&... args) { Print(LogLevel::TRACE, message, args...); }
    template <class... A> void PrintLogWithFormat(std::string_view message, LogLevel level, const A&... args)
    {
        Print(level, message, args...);
    }
    void Error(const std::exception& e) { PrintLogForException(e, LogLevel::ERROR); }
    void Warn(const std::exception& e) { PrintLogForException(e, LogLevel::WARN); }
    void Error(const SocketException& e) { PrintLogForSocketException(e, LogLevel::ERROR); }
    void Error(const NetError& e) { PrintLogForNetError(e, LogLevel::ERROR); }
    void Warn(const NetError& e) { PrintLogForNetError(e, LogLevel::WARN); }

    void PrintLogForException(const std::exception& e, LogLevel level);
    void PrintLogForSocketException(const SocketException& e, LogLevel level);
    void PrintLogForNetError(const NetError& e, LogLevel level);

    // The common routine; args are the arguments already written as text.
    void PrintLog(std::string_view message, LogLevel expectedLevel, std::optional<std::string> logName,
                  bool consoleOnce, bool buildMessage, const std::vector<std::string>& args);

    // Composite formatting: {index[,alignment][:format]} and {{ }}; throws std::invalid_argument
    // on a placeholder without its argument or a lone brace.
    static std::string Format(std::string_view format, const std::vector<std::string>& args);

private:
    bool Admits(LogLevel level) const { return static_cast<int>(_level) >= static_cast<int>(level); }
    template <class... A> void Print(LogLevel level, std::string_view message, const A&... args)
    {
        std::vector<std::string> texts;
        (texts.push_back(ArgText(args)), ...);
        PrintLog(message, level, std::nullopt, false, true, texts);
    }
    template <class A> static std::string ArgText(const A& arg)
    {
        if constexpr (std::is_convertible_v<const A&, std::string_view>) {
            return std::string(std::string_view(arg));
        } else {
            std::ostringstream s;
            s.imbue(std::locale::classic());
            s << arg;
            return s.str();
        }
    }
    void WriteFile(const std::string& line);

    std::string _fullName;
    std::string _name;
    LogLevel _level{LogLevel::ERROR};
    bool _consoleEnabled{true};
    bool _fileEnabled{false};
    bool _showName{true};
    std::unique_ptr<std::ofstream> _writer;
    std::mutex _fileLock;
    std::vector<std::shared_ptr<Log>> _children;
    std::weak_ptr<Log> _parent;
};

} // namespace ZarvoHelper
