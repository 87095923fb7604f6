/*
 * Drives the start-up load as a small state machine polled through RunStep. A step that is still
 * waiting returns without changing the current step, so it is tried again on the next call; a
 * finished one names its successor. After the basic information, the chain goes on by itself only
 * for a pilot company with a module. In other cases it rests at None until LoadTrainingModule is
 * called, while the background loads already run. The final check waits for those loads and then
 * sets the all-data flag.
 */
#include "services/session/StartupChain.h"

#include "engine/Debug.h"
#include "engine/Object.h"
#include "engine/rx/Errors.h"
#include "foundation/web/WebError.h"
#include "model/CoreGameModel.h"
#include "model/RequestFailure.h"
#include "model/badges/BadgesModel.h"
#include "model/notes/NotesModel.h"
#include "model/performance/PerformanceModel.h"
#include "model/tasks/TasksModel.h"
#include "services/ApiService.h"
#include "services/session/SessionModels.h"
#include "services/session/SessionSupport.h"

using engine::Debug;
using session_support::Breadcrumb;
using Step = SessionLoadStep;

void StartupChain::Begin()
{
    // The server is chosen from the token's region before the first step runs, so the requests
    // that step starts go to the right one.
    if (ApiService* api = ApiService::Instance())
        api->SwitchServer(api->Tokens().RegionCode());
    _isEssentialDataLoaded = false;
    _isAllDataLoaded = false;
    _step = Step::LoadStart;
}

void StartupChain::Restart(SessionLoadStep next)
{
    _isEssentialDataLoaded = false;
    _isAllDataLoaded = false;
    _step = next;
    // The refresh belongs to the load being abandoned; LoadInBackground starts a new one when the
    // chain gets there again.
    _performanceRefresh.Dispose();
}

void StartupChain::Halt()
{
    _isAllDataLoaded = false;
    _step = Step::None;
}

bool StartupChain::IsShowMission() const
{
    const auto& core = _models.Core();
    // With no core model or no company data yet, the answer is no missions, so notes and tasks are
    // neither started nor waited for.
    const CompanyData* company = core ? core->GetCompanyData() : nullptr;
    return company && company->ShowMissions;
}

void StartupChain::RunStep()
{
    if (_isAllDataLoaded)
        return;
    switch (_step) {
    case Step::None:
        return;
    case Step::LoadStart:
        LoadStart();
        return;
    case Step::LoadBasicInfoData:
        LoadBasicInfoData();
        return;
    case Step::LoadTrainingModuleData:
        LoadTrainingModuleData();
        return;
    case Step::CheckAllDataWasDownloaded:
        CheckAllDataWasDownloaded();
        return;
    }
}

void StartupChain::LoadStart()
{
    Breadcrumb("LoadStart");
    _models.CreateAll();
    // Set before the call below, so a step chosen while LoadBasicData runs is not overwritten
    // afterwards.
    _step = Step::LoadBasicInfoData;
    _models.Core()->LoadBasicData();
}

void StartupChain::LoadBasicInfoData()
{
    const auto& core = _models.Core();
    // Polled on each run of this step; everything below happens once, since the step changes
    // before the method ends.
    if (!core->IsBasicInfoDownloadDone())
        return;
    Breadcrumb("PersistentService.LoadCriticalTrainingModelData IsEssentialDataWasLoaded");
    _isEssentialDataLoaded = true;
    _baseAssetUrl = core->BaseAssetUrl();
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->AnalyticsLogin();

    const CompanyData* company = core->GetCompanyData();
    const bool pilot = company && company->GetProgramType() == CompanyData::ProgramTypeDefine::Pilot;
    // Must precede LoadTrainingModule, which sets its own step; clearing it later would stop the
    // chain before the module was checked.
    _step = Step::None;
    if (pilot) {
        const auto& programs = core->Programs();
        std::shared_ptr<TrainingModuleData> first;
        // An empty program list, a null first program or one without modules leaves this null, and
        // the load goes on without a first module.
        if (!programs.empty() && programs.front() && !programs.front()->Modules.empty())
            first = programs.front()->Modules.front();
        if (!first) {
            Debug::LogWarning("The pilot company has no module to load at start", &_logContext);
        } else {
            LoadTrainingModule(first);
            PostFirstModuleProcess(first->DatabaseId);
        }
    }
    LoadInBackground();
}

void StartupChain::PostFirstModuleProcess(int64_t moduleId)
{
    // The answers may come after a reset has replaced the models. A weak pointer lets the old core
    // model go, and the chain of requests then ends quietly.
    std::weak_ptr<model::CoreGameModel> weakCore = _models.Core();
    _models.Core()->RefreshTrainingProgress().Subscribe(
        [weakCore, moduleId](const UserProgress&) {
            auto core = weakCore.lock();
            if (!core)
                return;
            // The record carries what the backend already holds: a watched trailer stays watched.
            const ModuleProgress* progress = core->FindModuleProgressById(moduleId);
            // False when the module has no progress record yet.
            core->PostModuleProcess(moduleId, progress && progress->IsModuleTrailerPlayed)
                .Subscribe(
                    [](const std::string& answer) { Debug::Log("PostModuleProcess: " + answer); },
                    [weakCore, moduleId](std::exception_ptr error) {
                        Debug::LogWarning("PostModuleProcess failed: " + model::FailureText(error));
                        auto web = engine::rx::ErrorAs<WebError>(error);
                        auto again = weakCore.lock();
                        // Only a web error with status 400 leads to the PUT below. A 500, or an
                        // error that is no web error, ends here with the warning already logged.
                        if (!web || web->StatusCode != 400 || !again)
                            return;
                        again->PutModuleProcess(moduleId).Subscribe(
                            [](const std::string& answer) { Debug::Log("PutModuleProcess: " + answer); },
                            [](std::exception_ptr e) {
                                Debug::LogError("PutModuleProcess failed: " + model::FailureText(e));
                            });
                    });
        },
        [](std::exception_ptr error) {
            // Nothing is posted in this case, as the trailer flag to send along would not be
            // known.
            Debug::LogWarning("The progress refresh at start failed: " + model::FailureText(error));
        });
}

void StartupChain::LoadInBackground()
{
    const auto& performance = _models.Performance();
    // Sends activity records left in the queue, such as those an earlier sign-out could not post.
    performance->PostPerformanceRecordsActivity();
    // Nothing else starts the statistics before the performance screen opens, and the last
    // loading step waits for them.
    if (!performance->DownloadDone) {
        // Drops the previous refresh before starting another, so that two never run side by side
        // for this chain.
        _performanceRefresh.Dispose();
        _performanceRefresh = performance->RefreshPerformanceData();
    }
    _models.Badges()->LoadOrDownloadData();
    if (IsShowMission()) {
        _models.Notes()->LoadOrDownloadData();
        // Nothing else starts the tasks load, and the last loading step waits for it.
        if (!_models.Tasks()->DownloadDone())
            _models.Tasks()->LoadOrDownloadData();
    }
}

void StartupChain::LoadTrainingModule(const std::shared_ptr<TrainingModuleData>& module)
{
    // RunStep does nothing while the all-data flag is true, so a caller loading another module
    // later has to clear that flag for this step to run.
    _step = Step::LoadTrainingModuleData;
    if (const auto& core = _models.Core())
        core->DownloadOrLoadModuleV2(module);
}

void StartupChain::LoadTrainingModuleData()
{
    if (!_models.Core()->IsDownloadCurrentModuleDone())
        return;
    Breadcrumb(
        "PersistentService.LoadTrainingModuleData CurrentTrainingModule not null and download content done");
    // The background loads may have finished long before the module or still be running; the next
    // step handles both.
    _step = Step::CheckAllDataWasDownloaded;
}

void StartupChain::CheckAllDataWasDownloaded()
{
    if (!_models.Badges()->DownloadDone || !_models.Performance()->DownloadDone)
        return;
    const auto& notes = _models.Notes();
    // With missions, tasks and notes must both be done, and a missing notes model counts as not
    // done. Without missions, badges and performance are enough.
    if (IsShowMission() && (!_models.Tasks()->DownloadDone() || !notes || !notes->DownloadDone))
        return;
    Breadcrumb("PersistentService.CheckAllDataWasDownloaded badgeModel.DownloadDone");
    _isAllDataLoaded = true;
    _step = Step::None;
    // The result is ignored: offline nothing is sent, yet the load still counts as complete.
    _models.SyncUserData();
    Debug::Log("<b><color=green>All data was loaded</color></b>", &_logContext);
}
