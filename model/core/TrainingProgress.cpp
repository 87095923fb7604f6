/*
 * Holds the latest progress and links it with the content. Refresh drives the flow: the answer is
 * parsed, compared with the progress held so far to report new completions, stored in its place,
 * and then copied onto the content's missions and tasks. The Find methods walk the stored tree of
 * programs, modules, sessions and games. Comparing must come before storing, because the old
 * progress is the only record here of what was incomplete.
 */
#include "model/core/TrainingProgress.h"

#include "engine/Debug.h"
#include "platform/json/JsonRecord.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace model {

using engine::Debug;
using engine::rx::Observable;

TrainingProgress::TrainingProgress(CoreContent& content, const CoreGameStore& store,
                                   std::weak_ptr<CoreGameSession> session,
                                   std::shared_ptr<const Backend> backend)
    : _content(content), _store(store), _session(std::move(session)), _backend(std::move(backend))
{}

UserProgress TrainingProgress::Parse(const std::string& userProgressResponse)
{
    UserProgress progress;
    if (auto status = platform::json::JsonRecord::Parse(userProgressResponse, progress); !status)
        throw std::runtime_error("E90310401: The progress answer cannot be read: " + status.error());
    return progress;
}

Observable<UserProgress> TrainingProgress::Refresh()
{
    auto self = _weakFactory.GetWeakPtr();
    std::string url = _backend->GetUserProgressUrl(_content.EscapedUserId(), false);
    return _backend->Get(url).Select([self](const std::string& answer) {
        // Parsing comes first: an answer that cannot be read throws before the stored progress or
        // the content changes.
        auto progress = Parse(answer);
        auto* tracker = self.Get();
        // With the tracker gone, the subscriber still gets the parsed progress, but nothing is
        // tracked or saved.
        if (!tracker)
            return progress;
        // The reference is to the stored progress, since the local one has been moved from; the
        // subscriber receives a copy of it.
        const UserProgress& held = tracker->SyncJustCompleted(std::move(progress));
        tracker->RefreshActionLearningCompleteStatus(held);
        tracker->_store.SaveLater();
        return held;
    });
}

const UserProgress& TrainingProgress::SyncJustCompleted(UserProgress newUserProgress)
{
    auto session = _session.lock();
    // The first progress has nothing to be compared with, so completions from earlier are not
    // reported as new. Without a session there is nobody to report to; the new progress is stored
    // all the same.
    if (_hasUserProgress && session) {
        // The ids completed in the new progress go into sets, so the lookups below are by id and
        // do not depend on where a session or module sits in the tree.
        std::set<int64_t> completedSessions;
        std::set<int64_t> completedModules;
        for (const auto& program : newUserProgress.ProgramsInProgress)
            for (const auto& module : program.ModulesInProgress) {
                if (module.IsCompleted())
                    completedModules.insert(module.ModuleId);
                for (const auto& s : module.SessionProgresses)
                    if (s.IsCompleted)
                        completedSessions.insert(s.SessionId);
            }
        // Walks the old progress. Example: session 12 held as incomplete and now completed is
        // reported; held as completed, or still incomplete, it is passed over. A session that the
        // old progress did not list is not reported either.
        for (const auto& program : _userProgress.ProgramsInProgress)
            for (const auto& module : program.ModulesInProgress)
                for (const auto& s : module.SessionProgresses) {
                    if (s.IsCompleted || !completedSessions.contains(s.SessionId))
                        continue;
                    auto data = _content.FindSessionDataById(s.SessionId);
                    auto owner = data ? _content.FindModuleDataBySession(*data) : nullptr;
                    if (!owner)
                        continue; // not in the content: nothing to name
                    Debug::Log("Track event finished training session: module_name: " + owner->Name +
                               "; day: " + std::to_string(data->SortOrder));
                    session->TrackTrainingCompleted(owner->Name, data->SortOrder);
                }
        for (const auto& program : _userProgress.ProgramsInProgress)
            for (const auto& module : program.ModulesInProgress) {
                if (module.IsCompleted() || !completedModules.contains(module.ModuleId))
                    continue;
                auto data = _content.FindModuleById(module.ModuleId);
                if (!data)
                    continue;
                Debug::Log("Track event module completed: module_name: " + data->Name);
                session->TrackModuleCompleted(data->Name);
            }
    }
    // Replaces the whole tree, so pointers handed out earlier by FindModuleProgressById and
    // FindGameProgressById must not be used after this.
    _userProgress = std::move(newUserProgress);
    _hasUserProgress = true;
    return _userProgress;
}

void TrainingProgress::RefreshActionLearningCompleteStatus(const UserProgress& userProgress)
{
    if (userProgress.MissionsProgress.empty())
        return;
    // A record without a content id has no counterpart: empty ids would all match each other.
    std::vector<const TaskItemModel*> progressTasks;
    for (const auto& mission : userProgress.MissionsProgress)
        if (mission)
            for (const auto& task : mission->tasks)
                if (task)
                    progressTasks.push_back(task.get());
    // Added last, so a mission's task with the same content id wins over it in the search below.
    if (userProgress.Task0Progress)
        progressTasks.push_back(userProgress.Task0Progress.get());

    std::vector<TaskItemModel*> contentTasks;
    std::vector<MissionItemModel*> contentMissions;
    for (const auto& program : _content.programs) {
        if (!program)
            continue;
        for (const auto& module : program->Modules)
            if (module && module->MissionsModel)
                for (const auto& mission : module->MissionsModel->listMissionModel)
                    if (mission)
                        contentMissions.push_back(mission.get());
    }
    for (MissionItemModel* mission : contentMissions) {
        auto counterpart = std::find_if(userProgress.MissionsProgress.begin(),
                                        userProgress.MissionsProgress.end(), [&](const auto& held) {
                                            return held && !mission->ContentfulId.empty() &&
                                                   held->ContentfulId == mission->ContentfulId;
                                        });
        if (counterpart != userProgress.MissionsProgress.end()) {
            // Only the name and the completed flag come over here. Tasks are matched on their own
            // below, so a task can take its state even when its mission has no counterpart.
            mission->Name = (*counterpart)->Name;
            mission->Completed = (*counterpart)->Completed;
        }
        for (const auto& task : mission->tasks)
            if (task)
                contentTasks.push_back(task.get());
    }
    if (_content.task0)
        contentTasks.push_back(_content.task0.get());

    for (TaskItemModel* task : contentTasks) {
        auto counterpart =
            std::find_if(progressTasks.begin(), progressTasks.end(), [&](const TaskItemModel* held) {
                return !task->ContentfulId.empty() && held->ContentfulId == task->ContentfulId;
            });
        if (counterpart == progressTasks.end())
            continue;
        task->TakeProgressFrom(**counterpart);
    }
}

// Returns the first match, or null. The pointer leads into the stored progress, so writing through
// it changes what later requests and comparisons see.
ModuleProgress* TrainingProgress::FindModuleProgressById(int64_t moduleId)
{
    for (auto& program : _userProgress.ProgramsInProgress)
        for (auto& module : program.ModulesInProgress)
            if (module.ModuleId == moduleId)
                return &module;
    return nullptr;
}

GameProgress* TrainingProgress::FindGameProgressById(int64_t gameId)
{
    for (auto& program : _userProgress.ProgramsInProgress)
        for (auto& module : program.ModulesInProgress)
            for (auto& session : module.SessionProgresses)
                for (auto& game : session.GameProgresses)
                    if (game.GameId == gameId)
                        return &game;
    return nullptr;
}

// The search follows program order, so the first module holding the game is the answer when
// several do.
int64_t TrainingProgress::FindModuleIdByGameId(int64_t gameId) const
{
    for (const auto& program : _userProgress.ProgramsInProgress)
        for (const auto& module : program.ModulesInProgress)
            for (const auto& session : module.SessionProgresses)
                for (const auto& game : session.GameProgresses)
                    if (game.GameId == gameId)
                        return module.ModuleId;
    return -1;
}

} // namespace model
