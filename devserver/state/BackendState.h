#pragma once

#include "devserver/state/StateDatabase.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

// What the local backend holds for its trainees, in its database: the routes read and write
// through here and keep none of it themselves. Values are the JSON texts the routes answer with
// (kept byte for byte, so member order stays). Every call is a transaction of its own; calls
// inside Batch make one. The sample world seeds a trainee once; later runs read what is here.
class BackendState {
public:
    // Whole answers, one per trainee and key (a module or data id; 0 where there is one a trainee).
    enum class Document { Progress, Tasks, Notes, ModuleNotes, MissionProfile, BadgeUnlocks, CoachNote };
    // Named values of a trainee.
    enum class Entry { ProfileFlag, ModuleProcess, PackageInterest, GuidelineStatus };
    // Records kept in arrival order, by trainee and key (the mission-data id of messages).
    enum class List { Feedbacks, Messages, Activity };
    // Records of a task that carry an id of the backend's own.
    enum class Record { MissionData, VirtualCoach };
    struct Identified {
        long long id{0};
        std::string body;
    };
    // The fields that name one scored item of a play; a record without them is never taken for
    // another.
    struct ScoreKey {
        long long gameId{0};
        std::string question;
        long long completedTime{0};
    };

    static std::shared_ptr<BackendState> InMemory();
    // See StateDatabase::Open; the notice says when a file was set aside.
    static std::shared_ptr<BackendState> Open(const std::string& file);
    explicit BackendState(std::unique_ptr<StateDatabase> database);

    const std::string& SetAsideNotice() const { return _database->SetAsideNotice(); }

    // One transaction around every call the work makes.
    void Batch(const std::function<void()>& work);
    // Runs the seed the first time the trainee is met, in one transaction with the mark that it
    // ran; returns whether it ran.
    bool SeedOnce(const std::string& trainee, const std::function<void()>& seed);
    // Takes the refresh-token digests of the file an earlier version kept (a JSON array), then
    // removes the file.
    void TakeOverRefreshTokenFile(const std::string& file);

    std::optional<std::string> Get(Document kind, const std::string& trainee, long long key = 0);
    void Put(Document kind, const std::string& trainee, long long key, const std::string& body);

    std::optional<std::string> Get(Entry kind, const std::string& trainee, const std::string& name);
    void Put(Entry kind, const std::string& trainee, const std::string& name, const std::string& value);
    std::vector<std::pair<std::string, std::string>> Entries(Entry kind, const std::string& trainee);

    void Append(List kind, const std::string& trainee, long long key, const std::string& body);
    std::vector<std::string> Items(List kind, const std::string& trainee, long long key = 0);
    // Of every trainee.
    std::vector<std::string> AllItems(List kind);

    std::optional<Identified> Get(Record kind, const std::string& trainee, long long taskId);
    void Put(Record kind, const std::string& trainee, long long taskId, const Identified& record);
    // Whether the trainee has a mission data of that id.
    bool HasMissionDataId(const std::string& trainee, long long id);
    // An id no record of either kind has (from 1000 on).
    long long NextRecordId();

    // Whether a score with this key was posted for the trainee before.
    bool HoldsScore(const std::string& trainee, const ScoreKey& key);
    void AddScore(const std::string& trainee, const std::optional<ScoreKey>& key, const std::string& body);
    std::vector<std::string> Scores(const std::string& trainee);

    void RememberRefreshToken(const std::string& digest);
    void ForgetRefreshToken(const std::string& digest);
    void ForgetRefreshTokens();
    bool RemembersRefreshToken(const std::string& digest);

private:
    std::unique_ptr<StateDatabase> _database;
};

} // namespace devserver
