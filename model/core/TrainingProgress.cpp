#include "model/core/TrainingProgress.h"

#include "engine/Debug.h"
#include "platform/json/JsonRecord.h"

#include <set>
#include <stdexcept>

namespace model {

using engine::Debug;
using engine::rx::Observable;

TrainingProgress::TrainingProgress(const CoreContent& content, std::weak_ptr<CoreGameSession> session,
                                   std::shared_ptr<const Backend> backend)
    : _content(content), _session(std::move(session)), _backend(std::move(backend))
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
        auto progress = Parse(answer);
        auto* tracker = self.Get();
        if (!tracker)
            return progress;
        return tracker->SyncJustCompleted(std::move(progress));
    });
}

const UserProgress& TrainingProgress::SyncJustCompleted(UserProgress newUserProgress)
{
    auto session = _session.lock();
    if (_hasUserProgress && session) {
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
    _userProgress = std::move(newUserProgress);
    _hasUserProgress = true;
    return _userProgress;
}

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
