#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace SQLite {
class Database;
}

namespace devserver {

// The local backend's SQLite database: a file kept across runs, or one in memory. A file runs in
// write-ahead mode with every commit synced, so what a request wrote is on disk before its answer
// goes out. An older schema is upgraded step by step at opening; a file that cannot be used
// (damaged, another program's, or made by a newer version) is renamed aside and a new one takes
// its place, so the backend always starts.
class StateDatabase {
public:
    static constexpr int kSchemaVersion = 2;
    // "Voxl" in the header: a database without it is another program's.
    static constexpr int32_t kApplicationId = 0x566f786c;

    static std::unique_ptr<StateDatabase> InMemory();
    // Opens or creates the file, with the schema brought to `version` (an older one only for the
    // tests of upgrades). Throws std::runtime_error when not even a new file can be made there.
    static std::unique_ptr<StateDatabase> Open(const std::string& file, int version = kSchemaVersion);
    ~StateDatabase();
    StateDatabase(const StateDatabase&) = delete;
    StateDatabase& operator=(const StateDatabase&) = delete;

    // The one error line of a file set aside at opening; empty when the file was fine.
    const std::string& SetAsideNotice() const { return _notice; }

    // Runs the work as one transaction, committed when the outermost call returns and rolled
    // back when it throws; calls inside it, on the same thread, join it. One thread at a time.
    void Write(const std::function<void(SQLite::Database&)>& work);
    // Reads under the same lock: a reader never sees another thread's transaction half done.
    void Read(const std::function<void(SQLite::Database&)>& work);

private:
    StateDatabase(std::unique_ptr<SQLite::Database> database, std::string notice);

    std::recursive_mutex _mutex;
    std::unique_ptr<SQLite::Database> _database;
    int _depth{0};
    std::string _notice;
};

} // namespace devserver
