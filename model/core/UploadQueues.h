#pragma once

#include "engine/WeakFactory.h"
#include "engine/rx/Rx.h"
#include "model/PendingUploads.h"
#include "model/core/CoreContent.h"
#include "model/core/CoreSettings.h"
#include "model/ports/Backend.h"
#include "model/ports/CoreGameSession.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace model {

// What the trainee produces on its way back: scores, queued and posted as one batch, and
// helpfulness answers, one request each. Both queues are kept on disk at every change; what was
// in flight when a run ended waits again at the next start.
class UploadQueues {
public:
    // Below the model folder.
    static constexpr const char* kFileName = "pendingUploads.zarvo";

    // Loads the queues left by an earlier run.
    UploadQueues(const CoreSettings& settings, const CoreContent& content,
                 std::weak_ptr<CoreGameSession> session, std::shared_ptr<const Backend> backend);
    UploadQueues(const UploadQueues&) = delete;
    UploadQueues& operator=(const UploadQueues&) = delete;

    void SyncScores(const std::vector<GameScore>& userScores = {});
    engine::rx::Observable<std::string> PostScores(const std::vector<GameScore>& scores) const;
    const std::vector<GameScore>& WaitingScores() const { return _pending.WaitingScores; }

    // 1 helpful, 2 not helpful; the answer carries the current training session's id.
    void AddUserFeedback(int32_t useful, const std::string& externalGameId);
    void SyncUserfeedbacks();
    engine::rx::Observable<std::string> PostUserFeedbacks(const UserFeedbackData& feedbackData) const;
    const std::vector<UserFeedbackData>& WaitingFeedbacks() const { return _pending.WaitingFeedbacks; }

    // Writes both queues again (the data-version reset took the folder with the file).
    void Save();

private:
    const CoreSettings& _settings;
    const CoreContent& _content;
    std::weak_ptr<CoreGameSession> _session;
    std::shared_ptr<const Backend> _backend;
    PendingUploads _pending;
    engine::WeakFactory<UploadQueues> _weakFactory{this};
};

} // namespace model
