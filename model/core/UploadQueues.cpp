/*
 * Queues scores and feedback for upload, and keeps the queues in a file per trainee so that they
 * outlast a run. SyncScores, AddUserFeedback and SyncUserfeedbacks first call TakeTraineeQueues,
 * which binds the file once a user id is known. A record moves from waiting to in flight before
 * its request goes out; success drops it and failure puts it back to wait. Scores go as one batch
 * at a time, whereas each feedback has a request of its own.
 */
#include "model/core/UploadQueues.h"

#include "engine/Debug.h"
#include "model/RequestFailure.h"
#include "model/uploads/TraineeQueueFiles.h"
#include "platform/json/JsonRecord.h"
#include "platform/serialize/ObjectGraphSerializer.h"

#include <algorithm>

namespace model {

using engine::Debug;
using engine::rx::Observable;

namespace {

template <class T> void Append(std::vector<T>& to, const std::vector<T>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

template <class T> WebRequestHelper::Bytes JsonBody(const T& value)
{
    return WebRequestHelper::Utf8(platform::json::JsonRecord::Write(value));
}

} // namespace

UploadQueues::UploadQueues(const CoreSettings& settings, const CoreContent& content,
                           std::weak_ptr<CoreGameSession> session, std::shared_ptr<const Backend> backend)
    : _settings(settings), _content(content), _session(std::move(session)), _backend(std::move(backend))
{}

void UploadQueues::TakeTraineeQueues()
{
    const std::string id = _content.UserId();
    // A path that is set means the files were taken already. With no user id the queues stay in
    // memory only, and a later call tries again.
    if (!_filePath.empty() || id.empty())
        return;
    _filePath = TraineeQueueFiles::PathFor(_settings.dataFolder, TraineeQueueFiles::kUploads, id);
    PendingUploads ours = std::move(_pending);
    _pending = {};
    // What was in flight when a run ended was never confirmed: it waits again.
    auto take = [this](std::optional<PendingUploads> kept) {
        if (!kept)
            return;
        Append(_pending.WaitingScores, kept->ScoresInFlight);
        Append(_pending.WaitingScores, kept->WaitingScores);
        Append(_pending.WaitingFeedbacks, kept->FeedbacksInFlight);
        Append(_pending.WaitingFeedbacks, kept->WaitingFeedbacks);
    };
    // The order of these calls sets the order of sending. Example: a file with A in flight and B
    // waiting, a shared file with C waiting, and D queued in memory give A, B, C, D.
    take(TraineeQueueFiles::Read<PendingUploads>(_filePath));
    const std::string shared[] = {
        TraineeQueueFiles::SharedUploadsPath(_settings.dataFolder),
        TraineeQueueFiles::UnclaimedPath(_settings.dataFolder, TraineeQueueFiles::kUploads)};
    bool takenOver = false;
    for (const auto& path : shared)
        if (auto kept = TraineeQueueFiles::Read<PendingUploads>(path)) {
            take(std::move(kept));
            takenOver = true;
        }
    take(std::move(ours));
    // Save stands first in the condition, so it runs even when nothing was taken over. The shared
    // files go only after a successful save, since until then they hold the stored copy of what
    // was taken.
    if (!Save() || !takenOver)
        return;
    for (const auto& path : shared)
        TraineeQueueFiles::Remove(path);
    Debug::Log("The upload queues left under the shared name now wait for this trainee");
}

bool UploadQueues::Save()
{
    if (_filePath.empty())
        return true;
    // Batches in flight count too, as they are unconfirmed and must still be kept in case the run
    // ends now.
    const bool empty = _pending.WaitingScores.empty() && _pending.ScoresInFlight.empty() &&
                       _pending.WaitingFeedbacks.empty() && _pending.FeedbacksInFlight.empty();
    return TraineeQueueFiles::Keep(_filePath, _pending, empty);
}

Observable<std::string> UploadQueues::PostScores(const std::vector<GameScore>& scores) const
{
    Debug::Log("Post scores request");
    return _backend->Post(_backend->PostScoresUrl(_content.UserId()), JsonBody(scores),
                          _backend->JsonHeaders(), {.timeoutSeconds = kScorePostTimeoutSeconds});
}

void UploadQueues::SyncScores(const std::vector<GameScore>& userScores)
{
    TakeTraineeQueues();
    if (!userScores.empty()) {
        Append(_pending.WaitingScores, userScores);
        Save();
    }
    // One batch at a time: scores queued meanwhile go with the next one.
    if (_pending.WaitingScores.empty() || !_pending.ScoresInFlight.empty())
        return;
    // The batch is moved and saved before the post, so a run that ends meanwhile leaves it marked
    // as in flight for the next takeover.
    _pending.ScoresInFlight = std::move(_pending.WaitingScores);
    _pending.WaitingScores.clear();
    Save();
    if (auto session = _session.lock())
        session->PlayFullScreenLoadingIndicator();

    auto self = _weakFactory.GetWeakPtr();
    std::weak_ptr<CoreGameSession> weakSession = _session;
    PostScores(_pending.ScoresInFlight)
        .Subscribe(
            [self, weakSession](const std::string&) {
                auto* queues = self.Get();
                if (!queues)
                    return;
                // Cleared before the follow-up call below, which would otherwise see a batch still
                // out and send nothing.
                queues->_pending.ScoresInFlight.clear();
                queues->Save();
                if (auto session = weakSession.lock()) {
                    session->RaiseScoreSubmitted();
                    session->StopFullScreenLoadingIndicator();
                }
                // The weak pointer is read again below, in case the session calls above ended the
                // life of the queues.
                Debug::Log("Post scores Success!");
                // Scores that arrived while the batch was out go now.
                if ((queues = self.Get()))
                    queues->SyncScores();
            },
            [self, weakSession](std::exception_ptr error) {
                if (auto session = weakSession.lock())
                    session->StopFullScreenLoadingIndicator();
                Debug::LogError("Can not sync scores:" + FailureText(error));
                auto* queues = self.Get();
                if (!queues)
                    return;
                // The batch was played first: it goes back in front of what was queued meanwhile,
                // so the backend receives the scores in play order.
                auto& waiting = queues->_pending.WaitingScores;
                auto& failed = queues->_pending.ScoresInFlight;
                // Example: 1 and 2 failed while 3 was queued, so waiting becomes 1, 2, 3. No new
                // attempt starts here; the next SyncScores call sends them.
                waiting.insert(waiting.begin(), failed.begin(), failed.end());
                failed.clear();
                queues->Save();
            });
}

Observable<std::string> UploadQueues::PostUserFeedbacks(const UserFeedbackData& feedbackData) const
{
    return _backend->Post(_backend->PostUserFeedbackUrl(), JsonBody(feedbackData), _backend->JsonHeaders());
}

void UploadQueues::AddUserFeedback(int32_t useful, const std::string& externalGameId)
{
    TakeTraineeQueues();
    _pending.WaitingFeedbacks.emplace_back(_content.UserId(), useful, externalGameId,
                                           _content.currentTrainingSessionId);
    Save();
    SyncUserfeedbacks();
}

void UploadQueues::SyncUserfeedbacks()
{
    TakeTraineeQueues();
    if (_pending.WaitingFeedbacks.empty())
        return;
    // The loop runs over this local batch, not the members, because settle changes those and may
    // run while the loop is still going. A record that fails is thus not picked up again in the
    // same round.
    auto batch = std::move(_pending.WaitingFeedbacks);
    _pending.WaitingFeedbacks.clear();
    Append(_pending.FeedbacksInFlight, batch);
    Save();
    auto self = _weakFactory.GetWeakPtr();
    for (const auto& record : batch) {
        std::string ids = std::to_string(record.TrainingSessionId);
        std::string gameId = record.ExternalGameId.value_or("");
        auto settle = [self, record](bool sent) {
            auto* queues = self.Get();
            if (!queues)
                return;
            auto& inFlight = queues->_pending.FeedbacksInFlight;
            // Matched by value, because positions shift as other answers erase entries. Of two
            // equal records only the first found is erased, which leaves the other for its own
            // answer.
            auto it = std::find_if(inFlight.begin(), inFlight.end(), [&](const UserFeedbackData& f) {
                return f.ExternalGameId == record.ExternalGameId &&
                       f.TrainingSessionId == record.TrainingSessionId && f.Useful == record.Useful;
            });
            if (it != inFlight.end())
                inFlight.erase(it);
            // Goes to the back of the queue and waits for the next SyncUserfeedbacks call.
            if (!sent)
                queues->_pending.WaitingFeedbacks.push_back(record);
            queues->Save();
        };
        PostUserFeedbacks(record).Subscribe(
            [settle, gameId, ids](const std::string&) {
                Debug::Log("Sync user feedback with game id: " + gameId + ", Training session id " + ids +
                           " Success!");
                settle(true);
            },
            [settle, gameId, ids](std::exception_ptr error) {
                Debug::LogError("Can not sync user feedback with game id: " + gameId +
                                ", Training session id " + ids + ", " + FailureText(error));
                settle(false);
            });
    }
}

} // namespace model
