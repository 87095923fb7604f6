#include "services/session/SessionResets.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "model/CoreGameModel.h"
#include "model/performance/PerformanceModel.h"
#include "model/uploads/TraineeQueueFiles.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/files/Path.h"
#include "platform/files/WriteBehind.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/ApiService.h"
#include "services/loading/SessionLoadingIndicator.h"
#include "services/login/TokenSession.h"
#include "services/scenes/SceneNames.h"
#include "services/scenes/ScenesManager.h"
#include "services/session/SessionModels.h"
#include "services/session/SessionPreferences.h"
#include "services/session/StartupChain.h"

#include <vector>

using engine::Debug;

namespace {

void ResetNavigationMemory()
{
    SessionPreferences::SetIsViewedWelcomeScreen(false);
    SessionPreferences::SetRecentViewedInstructionModuleId(-1);
    ScenesManager::SetRecentPanel("");
    ScenesManager::SetRecentEpisode(-1);
    ScenesManager::SetRecentEpisodeCarouselIndex(0);
    ScenesManager::SetWasShowedWifiSlider(0);
    if (ScenesManager* scenes = ScenesManager::Instance())
        scenes->RecentMissionScrollVerticalValue = 1;
}

void ForgetCurrentPanel()
{
    if (ScenesManager* scenes = ScenesManager::Instance())
        scenes->SetCurrentPanel("", std::nullopt, std::nullopt, -1, -1);
}

} // namespace

void SessionResets::SignOutReset(bool shouldRedirectToLoginScene, bool shouldShowLoadingIndicator)
{
    ResetNavigationMemory();
    ClearUserCachedData();
    _chain.Restart(SessionLoadStep::None);
    ResetCoreGameModelData();
    _models.CreateAll();
    if (shouldShowLoadingIndicator)
        _indicator.PlayFullScreenLoadingIndicator();
    ForgetCurrentPanel();
    // Forgets the tokens and drops a renewal under way: its late answer brings nothing back.
    // Without a backend client a token owner of its own deletes the file. A file that cannot be
    // deleted is logged and emptied in place by the token record, and the next start refuses it.
    TokenSession spare;
    ApiService* api = ApiService::Instance();
    (void)(api ? api->Tokens() : spare).Clear();
    platform::PlayerPrefs::DeleteAll();
    platform::PlayerPrefs::Save();
    if (shouldRedirectToLoginScene)
        engine::SceneManager::LoadSceneAsync(SceneNames::Login);
}

void SessionResets::DataVersionReset(std::shared_ptr<model::CoreGameModel> coreGameModel)
{
    ResetNavigationMemory();
    ClearUserCachedData();
    ResetCoreGameModelData();
    if (ApiService* api = ApiService::Instance())
        if (auto status = api->Tokens().SaveAgain(); !status)
            Debug::LogError("The token file cannot be written again: " + status.error(), &_logContext);
    _chain.Restart(SessionLoadStep::LoadBasicInfoData);
    // The play activity not yet posted is in the kept queue folder; the new model takes it up.
    _models.CreateBesideCore(std::move(coreGameModel));
    if (const auto& core = _models.Core())
        core->Media()->Clear();
    ForgetCurrentPanel();
}

void SessionResets::ClearUserCachedData() const
{
    // Only the token file and the trainees' upload queues stay; other files whose names merely
    // contain "login" go too. Queues under the name every trainee shared move in with the others.
    const std::string tokenFileName = platform::Path::GetFileName(LoginModel::LoginDataFile);
    const std::string& folder = engine::Application::persistentDataPath();
    // A core cache save still being written would bring the old trainee's file back.
    if (const auto& core = _models.Core())
        core->CancelPendingSaves();
    // So would a model cache's save still waiting for the disk.
    if (auto* writes = platform::WriteBehind::Current())
        writes->Cancel();
    model::TraineeQueueFiles::KeepSharedQueues(folder);
    for (const std::string& file : platform::Directory::GetFiles(folder))
        if (platform::Path::GetFileName(file) != tokenFileName)
            if (auto status = platform::File::Delete(file); !status)
                Debug::LogError("Cannot delete a cache file: " + status.error(), &_logContext);
    for (const std::string& sub : platform::Directory::GetDirectories(folder))
        if (platform::Path::GetFileName(sub) != model::TraineeQueueFiles::kFolderName)
            if (auto status = platform::Directory::Delete(sub); !status)
                Debug::LogError("Cannot delete a cache folder: " + status.error(), &_logContext);
    model::TraineeQueueFiles::RemoveFolderIfEmpty(folder);
}

void SessionResets::ResetCoreGameModelData() const
{
    if (const auto& core = _models.Core())
        core->SetCurrentTrainingModule(nullptr);
}
