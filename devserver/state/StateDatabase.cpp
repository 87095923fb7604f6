#include "devserver/state/StateDatabase.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace devserver {

namespace fs = std::filesystem;

namespace {

// The steps from one schema version to the next: step N makes version N from version N - 1.
// A released step never changes; a new version adds a step.
const std::vector<const char*> kSteps = {
    // 1: what a trainee did, by kind. Documents are whole answers kept as the backend sends them
    // (one per trainee and key); entries are named values; lists keep their arrival order.
    R"(
    CREATE TABLE trainees (id TEXT PRIMARY KEY);
    CREATE TABLE progress (trainee TEXT NOT NULL, key INTEGER NOT NULL, body TEXT NOT NULL,
                           PRIMARY KEY (trainee, key));
    CREATE TABLE tasks (trainee TEXT NOT NULL, key INTEGER NOT NULL, body TEXT NOT NULL,
                        PRIMARY KEY (trainee, key));
    CREATE TABLE notes (trainee TEXT NOT NULL, key INTEGER NOT NULL, body TEXT NOT NULL,
                        PRIMARY KEY (trainee, key));
    CREATE TABLE module_notes (trainee TEXT NOT NULL, key INTEGER NOT NULL, body TEXT NOT NULL,
                               PRIMARY KEY (trainee, key));
    CREATE TABLE mission_profiles (trainee TEXT NOT NULL, key INTEGER NOT NULL, body TEXT NOT NULL,
                                   PRIMARY KEY (trainee, key));
    CREATE TABLE badge_unlocks (trainee TEXT NOT NULL, key INTEGER NOT NULL, body TEXT NOT NULL,
                                PRIMARY KEY (trainee, key));
    CREATE TABLE coach_notes (trainee TEXT NOT NULL, key INTEGER NOT NULL, body TEXT NOT NULL,
                              PRIMARY KEY (trainee, key));
    CREATE TABLE profile_flags (trainee TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL,
                                PRIMARY KEY (trainee, name));
    CREATE TABLE module_processes (trainee TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL,
                                   PRIMARY KEY (trainee, name));
    CREATE TABLE package_subscriptions (trainee TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL,
                                        PRIMARY KEY (trainee, name));
    CREATE TABLE guideline_statuses (trainee TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL,
                                     PRIMARY KEY (trainee, name));
    CREATE TABLE scores (seq INTEGER PRIMARY KEY, trainee TEXT NOT NULL, key INTEGER NOT NULL,
                         body TEXT NOT NULL);
    CREATE TABLE feedbacks (seq INTEGER PRIMARY KEY, trainee TEXT NOT NULL, key INTEGER NOT NULL,
                            body TEXT NOT NULL);
    CREATE TABLE messages (seq INTEGER PRIMARY KEY, trainee TEXT NOT NULL, key INTEGER NOT NULL,
                           body TEXT NOT NULL);
    CREATE TABLE activity (seq INTEGER PRIMARY KEY, trainee TEXT NOT NULL, key INTEGER NOT NULL,
                           body TEXT NOT NULL);
    CREATE TABLE mission_data (trainee TEXT NOT NULL, task_id INTEGER NOT NULL, id INTEGER NOT NULL UNIQUE,
                               body TEXT NOT NULL, PRIMARY KEY (trainee, task_id));
    CREATE TABLE virtual_coach (trainee TEXT NOT NULL, task_id INTEGER NOT NULL, id INTEGER NOT NULL UNIQUE,
                                body TEXT NOT NULL, PRIMARY KEY (trainee, task_id));
    CREATE TABLE refresh_tokens (digest TEXT PRIMARY KEY);
    )",
    // 2: a score's play and question, so that a record posted again is known.
    R"(
    ALTER TABLE scores ADD COLUMN game_id INTEGER;
    ALTER TABLE scores ADD COLUMN question TEXT;
    ALTER TABLE scores ADD COLUMN completed_time INTEGER;
    UPDATE scores SET
        game_id = CASE WHEN json_type(body, '$.GameID') = 'integer' THEN json_extract(body, '$.GameID') END,
        question = CASE WHEN json_type(body, '$.GameContentfulId') = 'text'
                        THEN json_extract(body, '$.GameContentfulId') END,
        completed_time = CASE WHEN json_type(body, '$.GameCompletedTime') = 'integer'
                              THEN json_extract(body, '$.GameCompletedTime') END;
    CREATE INDEX scores_by_question ON scores (trainee, game_id, question, completed_time);
    )",
};

long long Number(SQLite::Database& database, const char* query)
{
    SQLite::Statement statement(database, query);
    statement.executeStep();
    return statement.getColumn(0).getInt64();
}

void Upgrade(SQLite::Database& database, int version)
{
    for (int from = static_cast<int>(Number(database, "PRAGMA user_version")); from < version; ++from) {
        database.exec("BEGIN IMMEDIATE");
        try {
            database.exec(kSteps[static_cast<size_t>(from)]);
            database.exec("PRAGMA user_version = " + std::to_string(from + 1));
            database.exec("COMMIT");
        } catch (...) {
            database.exec("ROLLBACK");
            throw;
        }
    }
}

// Why the file cannot be used, or nothing; a file SQLite cannot read at all throws.
std::string Refusal(SQLite::Database& database)
{
    const long long objects = Number(database, "SELECT count(*) FROM sqlite_schema");
    const long long application = Number(database, "PRAGMA application_id");
    const long long version = Number(database, "PRAGMA user_version");
    if (objects == 0 && application == 0 && version == 0)
        return {};
    if (application != StateDatabase::kApplicationId)
        return "it is not a database of the local backend";
    if (version > static_cast<long long>(kSteps.size()))
        return "it was made by a newer version (schema " + std::to_string(version) + ")";
    SQLite::Statement check(database, "PRAGMA quick_check(1)");
    if (check.executeStep() && check.getColumn(0).getString() != "ok") {
        // The first finding, on the notice's one line.
        std::string finding = check.getColumn(0).getString();
        for (char& c : finding)
            if (c == '\n' || c == '\r')
                c = ' ';
        return "it is damaged: " + finding.substr(0, 200);
    }
    return {};
}

std::unique_ptr<SQLite::Database> Prepared(const std::string& file, int version)
{
    auto database =
        std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, 5000);
    database->exec("PRAGMA journal_mode = WAL");
    // In write-ahead mode only FULL syncs the log at every commit: an answered write survives a
    // kill of the process and a loss of power alike.
    database->exec("PRAGMA synchronous = FULL");
    database->exec("PRAGMA application_id = " + std::to_string(StateDatabase::kApplicationId));
    Upgrade(*database, version);
    return database;
}

std::string UtcStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Renames the file and its write-ahead companions to a free name beside it; returns that name.
std::string SetAside(const std::string& file)
{
    const std::string base = file + ".damaged-" + UtcStamp();
    std::string aside = base;
    std::error_code error;
    for (int n = 2; fs::exists(aside, error) || fs::exists(aside + "-wal", error); ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, error);
    if (error)
        throw std::runtime_error("cannot set " + file + " aside: " + error.message());
    // A log left beside a new file would be replayed into it.
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (fs::exists(file + companion, ignored))
            fs::rename(file + companion, aside + companion, ignored);
        fs::remove(file + companion, ignored);
    }
    return aside;
}

} // namespace

std::unique_ptr<StateDatabase> StateDatabase::InMemory()
{
    auto database =
        std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    Upgrade(*database, kSchemaVersion);
    return std::unique_ptr<StateDatabase>(new StateDatabase(std::move(database), {}));
}

std::unique_ptr<StateDatabase> StateDatabase::Open(const std::string& file, int version)
{
    if (version < 1 || version > static_cast<int>(kSteps.size()))
        throw std::invalid_argument("no schema version " + std::to_string(version));
    std::string refusal;
    try {
        {
            SQLite::Database probe(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, 5000);
            refusal = Refusal(probe);
        }
        if (refusal.empty())
            return std::unique_ptr<StateDatabase>(new StateDatabase(Prepared(file, version), {}));
    } catch (const SQLite::Exception& e) {
        // Only a file that is not a database, or a damaged one, goes aside; a busy, locked or
        // unreadable one is left as it is.
        const int code = e.getErrorCode() & 0xff;
        if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT)
            throw std::runtime_error("cannot open the database " + file + ": " + e.what());
        refusal = std::string("it cannot be read: ") + e.what();
    }
    const std::string aside = SetAside(file);
    std::string notice = "The local backend's database " + file + " cannot be used (" + refusal +
                         "); it is kept as " + aside + " and a new one is made";
    try {
        return std::unique_ptr<StateDatabase>(new StateDatabase(Prepared(file, version), std::move(notice)));
    } catch (const SQLite::Exception& e) {
        throw std::runtime_error("cannot make the database " + file + ": " + e.what());
    }
}

StateDatabase::StateDatabase(std::unique_ptr<SQLite::Database> database, std::string notice)
    : _database(std::move(database)), _notice(std::move(notice))
{}

StateDatabase::~StateDatabase() = default;

void StateDatabase::Write(const std::function<void(SQLite::Database&)>& work)
{
    std::lock_guard lock(_mutex);
    if (_depth > 0) {
        work(*_database);
        return;
    }
    _database->exec("BEGIN IMMEDIATE");
    ++_depth;
    try {
        work(*_database);
    } catch (...) {
        --_depth;
        _database->exec("ROLLBACK");
        throw;
    }
    --_depth;
    try {
        _database->exec("COMMIT");
    } catch (...) {
        // A commit that failed (a full disk, say) can leave the transaction open.
        if (sqlite3_get_autocommit(_database->getHandle()) == 0)
            _database->exec("ROLLBACK");
        throw;
    }
}

void StateDatabase::Read(const std::function<void(SQLite::Database&)>& work)
{
    std::lock_guard lock(_mutex);
    work(*_database);
}

} // namespace devserver
