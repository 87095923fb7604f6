/*
 * Turns typed calls into SQL on the state database. The kind passed in picks both the overload
 * and, through TableOf, the table; trainee, key and body are bound as parameters. Reads copy their
 * rows out before the statement goes away, and writes run in StateDatabase::Write, where a nested
 * call joins the transaction already open. Batch, SeedOnce and the token-file takeover build on
 * that nesting to make several calls succeed or fail together.
 */
#include "devserver/state/BackendState.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace devserver {

namespace {

// Table names come from these fixed lists only, never from a request.
const char* TableOf(BackendState::Document kind)
{
    // There is no default case, so a compiler that checks switches over enums can point out a kind
    // added without a table. The return after the switch is reached only by a value outside the
    // enumeration.
    switch (kind) {
    case BackendState::Document::Progress:
        return "progress";
    case BackendState::Document::Tasks:
        return "tasks";
    case BackendState::Document::Notes:
        return "notes";
    case BackendState::Document::ModuleNotes:
        return "module_notes";
    case BackendState::Document::MissionProfile:
        return "mission_profiles";
    case BackendState::Document::BadgeUnlocks:
        return "badge_unlocks";
    case BackendState::Document::CoachNote:
        return "coach_notes";
    }
    return "";
}

const char* TableOf(BackendState::Entry kind)
{
    switch (kind) {
    case BackendState::Entry::ProfileFlag:
        return "profile_flags";
    case BackendState::Entry::ModuleProcess:
        return "module_processes";
    case BackendState::Entry::PackageInterest:
        return "package_subscriptions";
    case BackendState::Entry::GuidelineStatus:
        return "guideline_statuses";
    }
    return "";
}

const char* TableOf(BackendState::List kind)
{
    switch (kind) {
    case BackendState::List::Feedbacks:
        return "feedbacks";
    case BackendState::List::Messages:
        return "messages";
    case BackendState::List::Activity:
        return "activity";
    }
    return "";
}

const char* TableOf(BackendState::Record kind)
{
    // Anything other than MissionData maps to virtual_coach, so a third kind of record needs its
    // own case here first.
    return kind == BackendState::Record::MissionData ? "mission_data" : "virtual_coach";
}

// Collects the first column of every remaining row, in the order the query gives them. Parameters
// must be bound before the call, because it steps the statement to its end.
std::vector<std::string> Texts(SQLite::Statement& statement)
{
    std::vector<std::string> out;
    while (statement.executeStep())
        out.push_back(statement.getColumn(0).getString());
    return out;
}

} // namespace

std::shared_ptr<BackendState> BackendState::InMemory()
{
    return std::make_shared<BackendState>(StateDatabase::InMemory());
}

std::shared_ptr<BackendState> BackendState::Open(const std::string& file)
{
    return std::make_shared<BackendState>(StateDatabase::Open(file));
}

BackendState::BackendState(std::unique_ptr<StateDatabase> database) : _database(std::move(database)) {}

// The database argument goes unused because the work calls this class's own methods, whose Write
// calls find the transaction open and join it. An exception that leaves the work rolls back all of
// it and reaches the caller; one caught inside the work undoes nothing. Reads made by the work use
// the same connection and see its uncommitted writes.
void BackendState::Batch(const std::function<void()>& work)
{
    _database->Write([&](SQLite::Database&) { work(); });
}

bool BackendState::SeedOnce(const std::string& trainee, const std::function<void()>& seed)
{
    bool ran = false;
    _database->Write([&](SQLite::Database& db) {
        SQLite::Statement mark(db, "INSERT OR IGNORE INTO trainees (id) VALUES (?)");
        mark.bind(1, trainee);
        // exec() returns the number of rows changed: 1 for a new trainee, 0 when the insert was
        // ignored because the id is already there. The mark goes in before the seed but commits
        // with it, so a seed that throws takes the mark back and runs again next time.
        if (mark.exec() == 0)
            return;
        seed();
        ran = true;
    });
    return ran;
}

void BackendState::TakeOverRefreshTokenFile(const std::string& file)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return;
    // With exceptions turned off, text that is not JSON gives a discarded value, which is no array
    // and so skips the import.
    auto list = nlohmann::json::parse(std::ifstream(file), nullptr, false);
    // One transaction for the whole list. If it throws, the removal below is not reached and the
    // file stays for another try; digests already stored are ignored on a second import, so
    // repeating it does no harm.
    if (list.is_array())
        Batch([&] {
            for (const auto& digest : list)
                if (digest.is_string())
                    RememberRefreshToken(digest.get<std::string>());
        });
    // Taken over (or unreadable, and then of no use): the database holds the digests from now on.
    std::filesystem::remove(file, error);
}

std::optional<std::string> BackendState::Get(Document kind, const std::string& trainee, long long key)
{
    std::optional<std::string> out;
    _database->Read([&](SQLite::Database& db) {
        // A table name cannot be a bound parameter, so it is joined into the text; the values are
        // bound.
        SQLite::Statement query(db, std::string("SELECT body FROM ") + TableOf(kind) +
                                        " WHERE trainee = ? AND key = ?");
        query.bind(1, trainee);
        // The cast picks bind's 64-bit overload. Where int64_t is long, a plain long long matches
        // no overload exactly and the call would be ambiguous.
        query.bind(2, static_cast<int64_t>(key));
        // Trainee and key form the primary key, so there is at most one row. Without one, out
        // stays empty, which differs from a stored empty body.
        if (query.executeStep())
            out = query.getColumn(0).getString();
    });
    return out;
}

void BackendState::Put(Document kind, const std::string& trainee, long long key, const std::string& body)
{
    _database->Write([&](SQLite::Database& db) {
        // Replaces the whole row for this trainee and key, so the caller passes the complete body
        // and not just the changed part.
        SQLite::Statement put(db, std::string("INSERT OR REPLACE INTO ") + TableOf(kind) +
                                      " (trainee, key, body) VALUES (?, ?, ?)");
        put.bind(1, trainee);
        put.bind(2, static_cast<int64_t>(key));
        put.bind(3, body);
        put.exec();
    });
}

std::optional<std::string> BackendState::Get(Entry kind, const std::string& trainee, const std::string& name)
{
    std::optional<std::string> out;
    _database->Read([&](SQLite::Database& db) {
        SQLite::Statement query(db, std::string("SELECT value FROM ") + TableOf(kind) +
                                        " WHERE trainee = ? AND name = ?");
        query.bind(1, trainee);
        query.bind(2, name);
        if (query.executeStep())
            out = query.getColumn(0).getString();
    });
    return out;
}

void BackendState::Put(Entry kind, const std::string& trainee, const std::string& name,
                       const std::string& value)
{
    // The primary key is trainee and name, so a second value under the same name takes the place
    // of the first.
    _database->Write([&](SQLite::Database& db) {
        SQLite::Statement put(db, std::string("INSERT OR REPLACE INTO ") + TableOf(kind) +
                                      " (trainee, name, value) VALUES (?, ?, ?)");
        put.bind(1, trainee);
        put.bind(2, name);
        put.bind(3, value);
        put.exec();
    });
}

std::vector<std::pair<std::string, std::string>> BackendState::Entries(Entry kind, const std::string& trainee)
{
    std::vector<std::pair<std::string, std::string>> out;
    _database->Read([&](SQLite::Database& db) {
        // Names sort as text, byte by byte: "10" comes before "9".
        SQLite::Statement query(db, std::string("SELECT name, value FROM ") + TableOf(kind) +
                                        " WHERE trainee = ? ORDER BY name");
        query.bind(1, trainee);
        while (query.executeStep())
            out.emplace_back(query.getColumn(0).getString(), query.getColumn(1).getString());
    });
    return out;
}

void BackendState::Append(List kind, const std::string& trainee, long long key, const std::string& body)
{
    _database->Write([&](SQLite::Database& db) {
        // seq is left out, so SQLite gives the row a number above the largest in the table. That
        // number is the arrival order the readers sort by. A plain INSERT keeps equal bodies as
        // separate items.
        SQLite::Statement add(db, std::string("INSERT INTO ") + TableOf(kind) +
                                      " (trainee, key, body) VALUES (?, ?, ?)");
        add.bind(1, trainee);
        add.bind(2, static_cast<int64_t>(key));
        add.bind(3, body);
        add.exec();
    });
}

std::vector<std::string> BackendState::Items(List kind, const std::string& trainee, long long key)
{
    std::vector<std::string> out;
    _database->Read([&](SQLite::Database& db) {
        SQLite::Statement query(db, std::string("SELECT body FROM ") + TableOf(kind) +
                                        " WHERE trainee = ? AND key = ? ORDER BY seq");
        query.bind(1, trainee);
        query.bind(2, static_cast<int64_t>(key));
        out = Texts(query);
    });
    return out;
}

std::vector<std::string> BackendState::AllItems(List kind)
{
    std::vector<std::string> out;
    _database->Read([&](SQLite::Database& db) {
        // seq is counted per table and not per trainee, so the items of different trainees come
        // out interleaved as they arrived.
        SQLite::Statement query(db, std::string("SELECT body FROM ") + TableOf(kind) + " ORDER BY seq");
        out = Texts(query);
    });
    return out;
}

std::optional<BackendState::Identified> BackendState::Get(Record kind, const std::string& trainee,
                                                          long long taskId)
{
    std::optional<Identified> out;
    _database->Read([&](SQLite::Database& db) {
        SQLite::Statement query(db, std::string("SELECT id, body FROM ") + TableOf(kind) +
                                        " WHERE trainee = ? AND task_id = ?");
        query.bind(1, trainee);
        query.bind(2, static_cast<int64_t>(taskId));
        if (query.executeStep())
            out = Identified{query.getColumn(0).getInt64(), query.getColumn(1).getString()};
    });
    return out;
}

void BackendState::Put(Record kind, const std::string& trainee, long long taskId, const Identified& record)
{
    _database->Write([&](SQLite::Database& db) {
        // The id is unique across the table, not just for one trainee, and REPLACE deletes any row
        // that conflicts. Storing id 1000 for task 6 while task 5 holds it would remove task 5's
        // record, so pass either the record's present id or a fresh one from NextRecordId.
        SQLite::Statement put(db, std::string("INSERT OR REPLACE INTO ") + TableOf(kind) +
                                      " (trainee, task_id, id, body) VALUES (?, ?, ?, ?)");
        put.bind(1, trainee);
        put.bind(2, static_cast<int64_t>(taskId));
        put.bind(3, static_cast<int64_t>(record.id));
        put.bind(4, record.body);
        put.exec();
    });
}

bool BackendState::HasMissionDataId(const std::string& trainee, long long id)
{
    bool found = false;
    _database->Read([&](SQLite::Database& db) {
        // The trainee is part of the test, so an id that belongs to another trainee gives false.
        SQLite::Statement query(db, "SELECT 1 FROM mission_data WHERE trainee = ? AND id = ?");
        query.bind(1, trainee);
        query.bind(2, static_cast<int64_t>(id));
        found = query.executeStep();
    });
    return found;
}

long long BackendState::NextRecordId()
{
    long long next = 0;
    _database->Read([&](SQLite::Database& db) {
        // ifnull turns the NULL of an empty table into 0, since max() with a NULL argument is
        // NULL. Two empty tables give max(999, 0, 0) + 1 = 1000; highest ids of 1004 and 1007 give
        // 1008. Nothing is reserved: the same number comes back until a record with it is stored,
        // so a caller that needs both steps as one puts this call and the Put in one Batch.
        SQLite::Statement query(db, "SELECT max(999, ifnull((SELECT max(id) FROM mission_data), 0), "
                                    "ifnull((SELECT max(id) FROM virtual_coach), 0)) + 1");
        query.executeStep();
        next = query.getColumn(0).getInt64();
    });
    return next;
}

bool BackendState::HoldsScore(const std::string& trainee, const ScoreKey& key)
{
    bool held = false;
    _database->Read([&](SQLite::Database& db) {
        // All three key fields have to match. A score stored without a key has NULL there, and a
        // comparison with NULL is never true, so such a row is not found.
        SQLite::Statement query(db, "SELECT 1 FROM scores WHERE trainee = ? AND game_id = ? AND question = ? "
                                    "AND completed_time = ? LIMIT 1");
        query.bind(1, trainee);
        query.bind(2, static_cast<int64_t>(key.gameId));
        query.bind(3, key.question);
        query.bind(4, static_cast<int64_t>(key.completedTime));
        held = query.executeStep();
    });
    return held;
}

// Inserts without looking for an earlier copy; a caller that wants a repeated score dropped asks
// HoldsScore first.
void BackendState::AddScore(const std::string& trainee, const std::optional<ScoreKey>& key,
                            const std::string& body)
{
    _database->Write([&](SQLite::Database& db) {
        SQLite::Statement add(db,
                              "INSERT INTO scores (trainee, key, body, game_id, question, completed_time) "
                              "VALUES (?, 0, ?, ?, ?, ?)");
        add.bind(1, trainee);
        add.bind(2, body);
        // Parameters left unbound are NULL, which is how a score without a key is stored.
        if (key) {
            add.bind(3, static_cast<int64_t>(key->gameId));
            add.bind(4, key->question);
            add.bind(5, static_cast<int64_t>(key->completedTime));
        }
        add.exec();
    });
}

std::vector<std::string> BackendState::Scores(const std::string& trainee)
{
    std::vector<std::string> out;
    _database->Read([&](SQLite::Database& db) {
        SQLite::Statement query(db, "SELECT body FROM scores WHERE trainee = ? ORDER BY seq");
        query.bind(1, trainee);
        out = Texts(query);
    });
    return out;
}

void BackendState::RememberRefreshToken(const std::string& digest)
{
    _database->Write([&](SQLite::Database& db) {
        // The digest is the primary key, so remembering it twice leaves one row and raises no
        // error.
        SQLite::Statement add(db, "INSERT OR IGNORE INTO refresh_tokens (digest) VALUES (?)");
        add.bind(1, digest);
        add.exec();
    });
}

void BackendState::ForgetRefreshToken(const std::string& digest)
{
    _database->Write([&](SQLite::Database& db) {
        // Deleting a digest that is not there changes nothing and is no error.
        SQLite::Statement remove(db, "DELETE FROM refresh_tokens WHERE digest = ?");
        remove.bind(1, digest);
        remove.exec();
    });
}

void BackendState::ForgetRefreshTokens()
{
    // The table holds digests without a trainee, so this forgets the tokens of all trainees at
    // once.
    _database->Write([](SQLite::Database& db) { db.exec("DELETE FROM refresh_tokens"); });
}

bool BackendState::RemembersRefreshToken(const std::string& digest)
{
    bool found = false;
    _database->Read([&](SQLite::Database& db) {
        SQLite::Statement query(db, "SELECT 1 FROM refresh_tokens WHERE digest = ?");
        query.bind(1, digest);
        found = query.executeStep();
    });
    return found;
}

} // namespace devserver
