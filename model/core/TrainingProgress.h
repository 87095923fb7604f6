#pragma once

#include "engine/WeakFactory.h"
#include "engine/rx/Rx.h"
#include "model/core/CoreContent.h"
#include "model/core/CoreGameStore.h"
#include "model/ports/Backend.h"
#include "model/ports/CoreGameSession.h"
#include "model/records/UserProgress.h"

#include <cstdint>
#include <memory>
#include <string>

namespace model {

// The trainee's progress as the backend last sent it, and what became completed since.
class TrainingProgress {
public:
    TrainingProgress(CoreContent& content, const CoreGameStore& store, std::weak_ptr<CoreGameSession> session,
                     std::shared_ptr<const Backend> backend);
    TrainingProgress(const TrainingProgress&) = delete;
    TrainingProgress& operator=(const TrainingProgress&) = delete;

    const UserProgress& Progress() const { return _userProgress; }
    // Fetches, reports what became completed, holds the new progress, copies its mission and task
    // state into the content, saves the model and delivers the progress. The work runs for a
    // subscriber; a failure changes nothing.
    engine::rx::Observable<UserProgress> Refresh();
    // Throws std::runtime_error for an answer that is not a progress record.
    static UserProgress Parse(const std::string& userProgressResponse);
    // Tracks the sessions and modules that became completed against the progress held, then
    // holds the new one.
    const UserProgress& SyncJustCompleted(UserProgress newUserProgress);
    // Copies each mission's and task's state from the progress into the content's missions and
    // tasks of the same content id (the first counterpart wins); the rest stays as it is.
    void RefreshActionLearningCompleteStatus(const UserProgress& userProgress);
    ModuleProgress* FindModuleProgressById(int64_t moduleId);
    GameProgress* FindGameProgressById(int64_t gameId);
    // -1 when no module's progress holds the game.
    int64_t FindModuleIdByGameId(int64_t gameId) const;

private:
    CoreContent& _content;
    const CoreGameStore& _store;
    std::weak_ptr<CoreGameSession> _session;
    std::shared_ptr<const Backend> _backend;
    UserProgress _userProgress;
    bool _hasUserProgress{false};
    engine::WeakFactory<TrainingProgress> _weakFactory{this};
};

} // namespace model
