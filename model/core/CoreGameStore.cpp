#include "model/core/CoreGameStore.h"

#include "engine/Debug.h"
#include "model/CoreGameCache.h"
#include "platform/files/File.h"
#include "platform/serialize/ObjectGraphSerializer.h"

#include <filesystem>

namespace model {

using engine::Debug;

std::string CoreGameStore::FilePath() const
{
    return platform::Path::Combine(_settings.modelFolder, kFileName);
}

bool CoreGameStore::HasCache() const
{
    return platform::File::Exists(FilePath());
}

bool CoreGameStore::Load()
{
    if (!HasCache())
        return false;
    auto path = FilePath();
    auto cache = platform::ObjectGraphSerializer::Read<CoreGameCache>(path);
    if (!cache) {
        // A damaged or foreign file is no cache: the load goes on from the backend.
        Debug::LogWarning("W90310101: The core cache cannot be read; it is dropped");
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return false;
    }
    _content.userProfile = std::make_shared<UserProfile>(std::move(cache->UserProfile));
    _content.programs = std::move(cache->TrainingPrograms);
    _content.task0 = std::move(cache->Task0);
    _content.currentModuleId = cache->CurrentModuleId;
    _content.currentTrainingSession = nullptr;
    _content.currentTrainingSessionId = cache->CurrentTrainingSessionId;
    _content.moduleGuidelines.clear();
    for (auto& set : cache->ModuleGuidelines)
        if (set)
            _content.moduleGuidelines[static_cast<int32_t>(set->ModuleId)] = set;
    _content.guidelinesVersion =
        cache->CurrentGuidelinesVersion == 1 ? GuidelinesVersion::Guidelines : GuidelinesVersion::Briefs;
    return true;
}

bool CoreGameStore::Save() const
{
    CoreGameCache cache;
    for (const auto& [id, set] : _content.moduleGuidelines)
        cache.ModuleGuidelines.push_back(set);
    cache.CurrentGuidelinesVersion = static_cast<int32_t>(_content.guidelinesVersion);
    if (_content.userProfile)
        cache.UserProfile = *_content.userProfile;
    cache.TrainingPrograms = _content.programs;
    cache.Task0 = _content.task0;
    cache.UserSetting = _content.userSetting;
    cache.CurrentTrainingProgramId = _content.currentTrainingProgramId;
    cache.CurrentModuleId = _content.currentModuleId;
    cache.CurrentTrainingSessionId = _content.currentTrainingSessionId;
    auto status = platform::ObjectGraphSerializer::Write(FilePath(), cache);
    if (!status) {
        Debug::LogError("E90310102: Cannot write the core cache: " + status.error());
        return false;
    }
    return true;
}

} // namespace model
