/*
 * Keeps named loggers in one process-wide table and passes messages up their tree. GetLogger and
 * Child look up a full name under the table's lock, create the logger when it is missing and
 * announce it once the lock is released. The printing methods end in PrintLog, which climbs from a
 * logger to its ancestors, builds the text once through Format and hands it to the engine log and
 * to open files. The table's lock covers lookups and new children, while a logger's own file lock
 * covers its stream.
 */
#include "helpernet/Log.h"

#include "helpernet/NetError.h"
#include "helpernet/SocketException.h"

#include "engine/Debug.h"

#include <stdexcept>

namespace ZarvoHelper {

namespace {

// The process-wide table of loggers by full name.
struct LogTable {
    // Reset holds this lock while ToFile takes a logger's _fileLock, so code that holds a
    // _fileLock must not ask for this one, or the two can deadlock.
    std::recursive_mutex lock;
    std::map<std::string, std::shared_ptr<Log>> configs;
    engine::Signal<std::shared_ptr<Log>> added;

    static LogTable& Instance()
    {
        static LogTable table;
        return table;
    }
};

} // namespace

// _fullName is declared first and therefore initialised first, so it copies name before _name
// moves from it.
Log::Log(std::string name) : _fullName(name), _name(std::move(name)) {}

Log::~Log() = default;

std::shared_ptr<Log> Log::GetLogger(const std::string& name)
{
    LogTable& table = LogTable::Instance();
    std::shared_ptr<Log> logger;
    {
        std::lock_guard lock(table.lock);
        auto it = table.configs.find(name);
        if (it != table.configs.end())
            return it->second;
        logger = std::make_shared<Log>(name);
        table.configs.emplace(name, logger);
    }
    // Emitted after the lock is released, so a slow handler does not hold up other threads'
    // lookups. A logger found in the table has already returned above and is not announced again.
    table.added.Emit(logger);
    return logger;
}

// Loggers still held elsewhere go on working, but the next GetLogger with the same name creates a
// different object.
void Log::Reset()
{
    LogTable& table = LogTable::Instance();
    std::lock_guard lock(table.lock);
    for (auto& [name, logger] : table.configs)
        logger->ToFile(false);
    table.configs.clear();
}

engine::Signal<std::shared_ptr<Log>>& Log::OnLoggerAdded()
{
    return LogTable::Instance().added;
}

// The child copies the level and name display of this moment; later changes to the parent do not
// reach it. Console and file settings start at their defaults. A logger already registered under
// the joined name, such as one from GetLogger("a-b"), is returned as it is and is not linked to
// this parent.
std::shared_ptr<Log> Log::Child(const std::string& name)
{
    LogTable& table = LogTable::Instance();
    std::string full = _fullName + "-" + name;
    std::shared_ptr<Log> child;
    {
        std::lock_guard lock(table.lock);
        auto it = table.configs.find(full);
        if (it != table.configs.end())
            return it->second;
        child = std::make_shared<Log>(full);
        child->_name = name;
        child->_level = _level;
        child->_showName = _showName;
        // The parent owns the child through _children, so the link back is weak; two strong links
        // would keep both alive forever.
        child->_parent = weak_from_this();
        _children.push_back(child);
        table.configs.emplace(full, child);
    }
    table.added.Emit(child);
    return child;
}

Log& Log::ToConsole(bool enabled)
{
    _consoleEnabled = enabled;
    return *this;
}

Log& Log::ShowName(bool enabled)
{
    _showName = enabled;
    return *this;
}

// Enabling twice keeps the stream that is already open, and a failed open leaves the file switched
// off. The full name "a-b" gives "zarvo-a-b.log", opened for appending so earlier lines stay.
Log& Log::ToFile(bool enabled)
{
    std::lock_guard lock(_fileLock);
    if (enabled && !_writer) {
        std::string path = std::string(kFilePrefix) + "-" + _fullName + ".log";
        auto file = std::make_unique<std::ofstream>(path, std::ios::app);
        if (!file->is_open()) {
            _fileEnabled = false;
            throw std::runtime_error("Cannot open the log file " + path);
        }
        _writer = std::move(file);
    } else if (!enabled && _writer) {
        _writer.reset();
    }
    _fileEnabled = enabled;
    return *this;
}

Log& Log::WithLevel(LogLevel level)
{
    _level = level;
    return *this;
}

void Log::WriteFile(const std::string& line)
{
    std::lock_guard lock(_fileLock);
    // PrintLog reads _fileEnabled before this lock is taken, so the stream may have been closed in
    // between.
    if (_writer) {
        *_writer << line << '\n';
        _writer->flush();
    }
}

// Suppose "a-b" is at ERROR and its parent "a" at INFO: an INFO message is skipped by "a-b" and
// printed by "a", still under the name "a-b". Passing consoleOnce as true keeps the message off
// the engine log altogether.
void Log::PrintLog(std::string_view message, LogLevel expectedLevel, std::optional<std::string> logName,
                   bool consoleOnce, bool buildMessage, const std::vector<std::string>& args)
{
    std::string text;
    // Parents are linked weakly, so keep holds the logger being visited alive while the raw
    // pointer is used. A logger not owned by a shared_ptr throws std::bad_weak_ptr here.
    std::shared_ptr<Log> keep = shared_from_this();
    for (Log* logger = this; logger;) {
        if (!logName)
            logName = logger->_fullName;
        if (logger->Admits(expectedLevel)) {
            if (buildMessage) {
                // The first admitting logger decides whether the name is shown, and its ancestors
                // reuse that text.
                text = logger->_showName ? *logName + ": " : std::string();
                if (args.empty()) {
                    text += message;
                } else {
                    // A format that does not match its arguments prints the raw message rather
                    // than throwing into the caller.
                    try {
                        text += Format(message, args);
                    } catch (const std::invalid_argument&) {
                        // Format throws before anything is appended, so text still holds just the
                        // optional name prefix.
                        text += message;
                    }
                }
                buildMessage = false;
            }
            if (!consoleOnce && logger->_consoleEnabled) {
                switch (expectedLevel) {
                case LogLevel::ERROR:
                    engine::Debug::LogError(text);
                    break;
                case LogLevel::WARN:
                    engine::Debug::LogWarning(text);
                    break;
                default:
                    engine::Debug::Log(text);
                }
                consoleOnce = true;
            }
            if (logger->_fileEnabled)
                logger->WriteFile(text);
        }
        keep = logger->_parent.lock();
        logger = keep.get();
    }
}

// Scans once from left to right: "{1}-{{x}}" with the arguments "a" and "b" gives "b-{x}".
std::string Log::Format(std::string_view format, const std::vector<std::string>& args)
{
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw std::invalid_argument("Input string was not in a correct format.");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        size_t close = format.find('}', i);
        if (close == std::string_view::npos)
            throw std::invalid_argument("Input string was not in a correct format.");
        std::string_view spec = format.substr(i + 1, close - i - 1);
        std::string_view formatPart;
        // The colon is split off before the comma, so a comma inside the format part, as in
        // "{0:#,0}", is not read as an alignment. The format part has no effect, since arguments
        // arrive as finished text.
        if (auto colon = spec.find(':'); colon != std::string_view::npos) {
            formatPart = spec.substr(colon + 1);
            spec = spec.substr(0, colon);
        }
        int alignment = 0;
        if (auto comma = spec.find(','); comma != std::string_view::npos) {
            std::string a(spec.substr(comma + 1));
            try {
                alignment = std::stoi(a);
            } catch (const std::exception&) {
                throw std::invalid_argument("Input string was not in a correct format.");
            }
            spec = spec.substr(0, comma);
        }
        // At most six digits keeps std::stoul from throwing std::out_of_range, which PrintLog does
        // not catch.
        if (spec.empty() || spec.size() > 6 || spec.find_first_not_of("0123456789") != std::string_view::npos)
            throw std::invalid_argument("Input string was not in a correct format.");
        size_t index = std::stoul(std::string(spec));
        if (index >= args.size())
            throw std::invalid_argument("Index (zero based) must be less than the size of the argument list.");
        const std::string& arg = args[index];
        size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        // A positive alignment pads on the left and a negative one on the right: "ab" becomes "
        // ab" with 5 and "ab   " with -5. Longer arguments are not cut, and width counts bytes.
        std::string pad = arg.size() < width ? std::string(width - arg.size(), ' ') : std::string();
        out += alignment < 0 ? arg + pad : pad + arg;
        (void)formatPart;
        i = close;
    }
    return out;
}

void Log::PrintLogForException(const std::exception& e, LogLevel level)
{
    // The exception's text travels as an argument, so braces in it are not parsed as placeholders.
    // typeid on the reference yields the thrown object's dynamic type.
    PrintLog("Exception:\n{0}", level, std::nullopt, false, true, {DemangledName(typeid(e)) + ": " + e.what()});
}

void Log::PrintLogForSocketException(const SocketException& e, LogLevel level)
{
    // All six placeholders need an argument; with fewer, Format would throw and the raw template
    // would be printed.
    PrintLog("Socket Exception\nMessage: {0}\nError Code: {1}\nNativeErrorCode: {2}\nSocketErrorCode: {3}\nSource: "
             "{4}\nHelpLink: {5}",
             level, std::nullopt, false, true,
             {e.what(), std::to_string(e.ErrorCode()), std::to_string(e.NativeErrorCode()), e.SocketErrorCode(), "",
              ""});
}

void Log::PrintLogForNetError(const NetError& e, LogLevel level)
{
    PrintLog("NetError. Code:'{0}'. Message:'{1}'", level, std::nullopt, false, true,
             {e.code.value_or(""), e.message.value_or("")});
}

} // namespace ZarvoHelper
