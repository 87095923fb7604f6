/*
 * Answers lookups over the loaded programmes, modules and sessions and keeps the current
 * selection. The current module is held as an id and searched for on each call, while the current
 * session is held as an id plus a pointer that is filled on first use. The lookups scan the tree
 * in order and report a miss as null or -1. Those by game id look only inside the current module,
 * so they find nothing until one is selected.
 */
#include "model/core/CoreContent.h"

#include "engine/Debug.h"
#include "model/UrlText.h"

#include <algorithm>

namespace model {

using engine::Debug;

std::string CoreContent::UserId() const
{
    return userProfile ? userProfile->ExtUserId : std::string();
}

std::string CoreContent::EscapedUserId() const
{
    return UrlText::EscapeUserId(UserId());
}

bool CoreContent::ChangeLanguage(const std::string& languageCode)
{
    if (languageCode.empty()) {
        Debug::LogError("Invalid language code!");
        return false;
    }
    // False covers a missing profile, an unchanged code and an unknown one alike; it says only
    // that the locale did not change.
    if (!userProfile || languageCode == userProfile->CurrentLocale)
        return false;
    const auto& locales = userProfile->AvailableLocales;
    // The match is exact: with only "de-DE" available, "de" changes nothing.
    if (std::find(locales.begin(), locales.end(), languageCode) == locales.end())
        return false;
    userProfile->CurrentLocale = languageCode;
    return true;
}

std::shared_ptr<TrainingModuleData> CoreContent::CurrentTrainingModule() const
{
    // -1 means no selection and skips the search. Any other id is resolved anew on each call, so
    // the result follows a replaced programme list.
    return currentModuleId == -1 ? nullptr : FindModuleById(currentModuleId);
}

void CoreContent::SetCurrentTrainingModule(const std::shared_ptr<TrainingModuleData>& module)
{
    currentModuleId = module ? module->DatabaseId : -1;
}

std::shared_ptr<TrainingSessionData> CoreContent::CurrentTrainingSession()
{
    // The pointer wins over the id and is not checked against the current module. Code that sets
    // currentTrainingSessionId directly must clear the pointer too, as CoreGameStore::Load does,
    // or the former session keeps coming back.
    if (currentTrainingSession)
        return currentTrainingSession;
    auto module = CurrentTrainingModule();
    if (!module)
        return nullptr;
    // Resolves a bare id, such as one restored from the cache file, and keeps the hit so that
    // later calls skip the search. This is why the getter is not const.
    for (const auto& session : module->TrainingSessions)
        if (session && session->DatabaseId == currentTrainingSessionId)
            return currentTrainingSession = session;
    return nullptr;
}

void CoreContent::SetCurrentTrainingSession(const std::shared_ptr<TrainingSessionData>& session)
{
    currentTrainingSession = session;
    // Null clears the pointer but leaves the id, so a later CurrentTrainingSession call can
    // resolve that id again.
    if (session)
        currentTrainingSessionId = session->DatabaseId;
}

int32_t CoreContent::GetCurrentTrainingSessionIndex()
{
    auto module = CurrentTrainingModule();
    auto session = CurrentTrainingSession();
    if (!module || !session)
        return -1;
    // Compares pointers, not ids: a session object from an earlier programme tree gives -1 even if
    // the module holds one with the same id.
    auto it = std::find(module->TrainingSessions.begin(), module->TrainingSessions.end(), session);
    return it == module->TrainingSessions.end() ? -1
                                                : static_cast<int32_t>(it - module->TrainingSessions.begin());
}

int32_t CoreContent::GetTrainingSessionIndex(int32_t sessionId) const
{
    // Searches by id, so the session object does not matter here. A missing module ends like an
    // unknown id: an error with an empty module name, and -1.
    auto module = CurrentTrainingModule();
    if (module)
        for (size_t i = 0; i < module->TrainingSessions.size(); ++i)
            if (module->TrainingSessions[i] && module->TrainingSessions[i]->DatabaseId == sessionId)
                return static_cast<int32_t>(i);
    Debug::LogError("The module: " + (module ? module->Name : std::string()) +
                    " did not have the session with id: " + std::to_string(sessionId));
    return -1;
}

std::shared_ptr<ProgramData> CoreContent::FindProgramById(int64_t id, bool logMissing) const
{
    for (const auto& program : programs)
        if (program && program->DatabaseId == id)
            return program;
    // The flag silences only the log line; the result is null either way.
    if (logMissing)
        Debug::LogError("The program id " + std::to_string(id) + " is invalid");
    return nullptr;
}

std::shared_ptr<TrainingModuleData>
CoreContent::FindModuleByContentfulId(const std::string& contentfulId) const
{
    for (const auto& program : programs)
        for (const auto& module : program->Modules)
            if (module && module->ExtModuleId == contentfulId)
                return module;
    return nullptr;
}

std::shared_ptr<GameData> CoreContent::FindGameDataById(int64_t gameId) const
{
    // Finds the session first and then the game inside it, so when two sessions hold the same game
    // id, the first session in order supplies the game.
    auto session = FindSessionDataByGameId(gameId);
    if (!session)
        return nullptr;
    for (const auto& game : session->Games)
        if (game && game->DatabaseId == gameId)
            return game;
    return nullptr;
}

std::shared_ptr<TrainingSessionData> CoreContent::FindSessionDataByGameId(int64_t gameId) const
{
    auto module = CurrentTrainingModule();
    if (!module)
        return nullptr;
    for (const auto& session : module->TrainingSessions)
        if (session)
            for (const auto& game : session->Games)
                if (game && game->DatabaseId == gameId)
                    return session;
    return nullptr;
}

std::shared_ptr<ModuleGuidelineData> CoreContent::GetModuleGuidelines(int32_t moduleId) const
{
    auto it = moduleGuidelines.find(moduleId);
    return it == moduleGuidelines.end() ? nullptr : it->second;
}

std::shared_ptr<TrainingSessionData> CoreContent::FindSessionDataById(int64_t sessionId) const
{
    // The scan goes on after a hit and overwrites it, so the whole tree is visited.
    // FindModuleById, by contrast, stops at its first match.
    std::shared_ptr<TrainingSessionData> found;
    for (const auto& program : programs)
        for (const auto& module : program->Modules)
            for (const auto& session : module->TrainingSessions)
                if (session && session->DatabaseId == sessionId)
                    found = session;
    return found;
}

std::shared_ptr<TrainingModuleData>
CoreContent::FindModuleDataBySession(const TrainingSessionData& session) const
{
    // Matches by address: the argument must be the very object held in the tree, since a copy with
    // the same id finds no module.
    for (const auto& program : programs)
        for (const auto& module : program->Modules)
            for (const auto& s : module->TrainingSessions)
                if (s.get() == &session)
                    return module;
    return nullptr;
}

std::shared_ptr<TrainingModuleData> CoreContent::FindModuleById(int64_t moduleId) const
{
    for (const auto& program : programs)
        for (const auto& module : program->Modules)
            if (module && module->DatabaseId == moduleId)
                return module;
    return nullptr;
}

} // namespace model
