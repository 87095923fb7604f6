#pragma once

#include "engine/rx/Rx.h"
#include "model/PendingUploads.h"
#include "model/ports/CoreGameSession.h"
#include "model/records/ProgramData.h"
#include "model/records/UserProfile.h"
#include "model/records/UserProgress.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace model {

// The central data model: the trainee's profile and programmes, the progress fetched from the
// backend, and what the trainee produces on its way back (scores, helpfulness answers,
// module-process and profile flags). Main loop only.
class CoreGameModel {
public:
    // The file the score and helpfulness queues are kept in, below the model folder.
    static constexpr const char* kPendingUploadsFile = "pendingUploads.zarvo";

    // `dataFolder` is the application's data folder; the model keeps its files in
    // "{dataFolder}/combinedModules/". The queues left by an earlier run are loaded at once.
    CoreGameModel(std::string dataFolder, std::weak_ptr<CoreGameSession> session);
    CoreGameModel(const CoreGameModel&) = delete;
    CoreGameModel& operator=(const CoreGameModel&) = delete;

    const std::string& ModelFolder() const { return _modelFolder; }

    // Profile and content, as the basic-information load sets them.
    const std::shared_ptr<UserProfile>& GetUserProfile() const { return _userProfile; }
    void SetUserProfile(std::shared_ptr<UserProfile> profile) { _userProfile = std::move(profile); }
    const std::vector<std::shared_ptr<ProgramData>>& Programs() const { return _programs; }
    void SetPrograms(std::vector<std::shared_ptr<ProgramData>> programs) { _programs = std::move(programs); }
    // The session being played; helpfulness answers carry its id.
    int32_t CurrentTrainingSessionId() const { return _currentTrainingSessionId; }
    void SetCurrentTrainingSessionId(int32_t id) { _currentTrainingSessionId = id; }

    // Content lookups.
    std::shared_ptr<TrainingSessionData> FindSessionDataById(int64_t sessionId) const;
    std::shared_ptr<TrainingModuleData> FindModuleDataBySession(const TrainingSessionData& session) const;
    std::shared_ptr<TrainingModuleData> FindModuleById(int64_t moduleId) const;

    // Progress.
    const UserProgress& GetUserProgress() const { return _userProgress; }
    // Fetches, reports what became completed, holds and delivers the new progress. The work runs
    // for a subscriber; a failure changes nothing.
    engine::rx::Observable<UserProgress> RefreshTrainingProgress();
    // Throws std::runtime_error for an answer that is not a progress record.
    static UserProgress ParseUserProgress(const std::string& userProgressResponse);
    const UserProgress& SyncJustCompletedProgress(UserProgress newUserProgress);
    ModuleProgress* FindModuleProgressById(int64_t moduleId);
    GameProgress* FindGameProgressById(int64_t gameId);
    // -1 when no module's progress holds the game.
    int64_t FindModuleIdByGameId(int64_t gameId) const;

    // Scores: queued, kept on disk at every change, and posted as one batch.
    void SyncScores(const std::vector<GameScore>& userScores = {});
    engine::rx::Observable<std::string> PostScores(const std::vector<GameScore>& scores) const;
    const std::vector<GameScore>& WaitingToPostScores() const { return _pending.WaitingScores; }

    // Helpfulness answers: 1 helpful, 2 not helpful; one request per answer.
    void AddUserFeedback(int32_t useful, const std::string& externalGameId);
    void SyncUserfeedbacks();
    engine::rx::Observable<std::string> PostUserFeedbacks(const UserFeedbackData& feedbackData) const;
    const std::vector<UserFeedbackData>& WaitingToPostUserFeedbacks() const
    {
        return _pending.WaitingFeedbacks;
    }

    // Both queues, at the end of a start-up load.
    void OnSyncData();

    // Module-process flags; the module must have a progress record (an error stream otherwise).
    engine::rx::Observable<std::string> PostModuleProcess(int64_t moduleId, bool playedTrailer);
    engine::rx::Observable<std::string> PutModuleProcess(int64_t moduleId);
    // The body both requests carry, one member per line.
    std::string ModuleProcessBody(const ModuleProgress& progress) const;

    // Profile flags: a bodiless PUT with the JSON headers; the answer is only logged.
    void PutUserFirstTimePlay(bool finished);
    void PutUserTermsAndPolicy(bool accept);
    void PutUserProfileFlag(const std::string& url);

private:
    void SavePendingUploads();
    std::string UserId() const;
    std::string EscapedUserId() const;
    std::shared_ptr<CoreGameSession> Session() const { return _session.lock(); }

    std::string _dataFolder;
    std::string _modelFolder;
    std::weak_ptr<CoreGameSession> _session;
    std::shared_ptr<UserProfile> _userProfile;
    std::vector<std::shared_ptr<ProgramData>> _programs;
    int32_t _currentTrainingSessionId{0};
    UserProgress _userProgress;
    bool _hasUserProgress{false};
    PendingUploads _pending;
    // Stream callbacks hold it weakly, so an answer after the model went is dropped.
    std::shared_ptr<CoreGameModel*> _self;
};

} // namespace model
