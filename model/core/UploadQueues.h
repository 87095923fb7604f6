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
// helpfulness answers, one request each. Both queues are kept in the trainee's own queue file
// (TraineeQueueFiles) at every change, which the sign-out reset keeps; what was in flight when a
// run ended waits again at the trainee's next sign-in.
class UploadQueues {
public:
    UploadQueues(const CoreSettings& settings, const CoreContent& content,
                 std::weak_ptr<CoreGameSession> session, std::shared_ptr<const Backend> backend);

    // Once the profile names the trainee: takes the queues left in the trainee's file, and those
    // queued under the name every trainee shared before, behind what this run queued. Later
    // calls, and calls without a profile, change nothing.
    void TakeTraineeQueues();
    // The trainee's queue file; empty until the trainee is known.
    const std::string& FilePath() const { return _filePath; }
    UploadQueues(const UploadQueues&) = delete;
    UploadQueues& operator=(const UploadQueues&) = delete;

    // A score post that gets no answer by then fails as one without connection: the batch goes
    // back on the queue and the full-screen indicator leaves the end of the game.
    static constexpr double kScorePostTimeoutSeconds = 8;

    void SyncScores(const std::vector<GameScore>& userScores = {});
    engine::rx::Observable<std::string> PostScores(const std::vector<GameScore>& scores) const;
    const std::vector<GameScore>& WaitingScores() const { return _pending.WaitingScores; }

    // 1 helpful, 2 not helpful; the answer carries the current training session's id.
    void AddUserFeedback(int32_t useful, const std::string& externalGameId);
    void SyncUserfeedbacks();
    engine::rx::Observable<std::string> PostUserFeedbacks(const UserFeedbackData& feedbackData) const;
    const std::vector<UserFeedbackData>& WaitingFeedbacks() const { return _pending.WaitingFeedbacks; }

    // Writes both queues to the trainee's file (memory only while the trainee is not known);
    // false when the file could not be written.
    bool Save();

private:
    const CoreSettings& _settings;
    const CoreContent& _content;
    std::weak_ptr<CoreGameSession> _session;
    std::shared_ptr<const Backend> _backend;
    PendingUploads _pending;
    std::string _filePath;
    engine::WeakFactory<UploadQueues> _weakFactory{this};
};

} // namespace model
