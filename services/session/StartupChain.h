#pragma once

#include "engine/rx/Subscription.h"
#include "services/session/SessionLoadStep.h"

#include <memory>
#include <string>

class SessionModels;
struct TrainingModuleData;

namespace engine {
class Object;
}

// The session's start-up load: a chain of steps of which one runs per frame (basic information,
// the first module of a pilot company, then the badges, performance, tasks and notes), and the
// two flags the screens wait for (essential data loaded, all data loaded). It works on the
// trainee's models; its log lines name the session object.
class StartupChain {
public:
    StartupChain(SessionModels& models, const engine::Object& logContext)
        : _models(models), _logContext(logContext)
    {}
    StartupChain(const StartupChain&) = delete;
    StartupChain& operator=(const StartupChain&) = delete;

    // Starts (or restarts) the load: both flags false, the first step next.
    void Begin();
    // Runs the current step once, unless all data was loaded.
    void RunStep();
    // Makes the module's download the current step and asks the core model for it.
    void LoadTrainingModule(const std::shared_ptr<TrainingModuleData>& module);
    // The activity post, the badges, the statistics and, with missions, the notes and tasks.
    void LoadInBackground();
    // Both flags false and the given step next; the background statistics refresh is dropped.
    void Restart(SessionLoadStep next);
    // All data no longer loaded and no step, for a 401 while loading; the essential flag stays.
    void Halt();
    // The statistics refresh the chain started is dropped.
    void DropBackground() { _performanceRefresh.Dispose(); }

    bool IsEssentialDataLoaded() const { return _isEssentialDataLoaded; }
    bool IsAllDataLoaded() const { return _isAllDataLoaded; }
    void ClearAllDataLoaded() { _isAllDataLoaded = false; }
    SessionLoadStep Step() const { return _step; }
    bool IsShowMission() const;
    const std::string& BaseAssetUrl() const { return _baseAssetUrl; }
    void SetBaseAssetUrl(std::string url) { _baseAssetUrl = std::move(url); }

private:
    void LoadStart();
    void LoadBasicInfoData();
    void LoadTrainingModuleData();
    void CheckAllDataWasDownloaded();
    // The module-process record of the first module, once the progress has arrived.
    void PostFirstModuleProcess(int64_t moduleId);

    SessionModels& _models;
    const engine::Object& _logContext;
    SessionLoadStep _step{SessionLoadStep::None};
    bool _isAllDataLoaded{false};
    bool _isEssentialDataLoaded{false};
    std::string _baseAssetUrl;
    engine::rx::Subscription _performanceRefresh;
};
