#pragma once

#include "engine/rx/Rx.h"
#include "model/actionlearning/ActionLearningItemModel.h"
#include "model/records/ModelBase.h"
#include "model/records/TaskItemModel.h"

#include <memory>
#include <string>
#include <vector>

// The trainee's action-learning offer: the introductory task, the modules, and the module opened
// last, whose missions the missions panel shows. It holds, loads and saves; the action-learning
// screen fills it (RefreshFromBackend is that road). Main loop only.
class ActionLearningModel : public ModelBase, public std::enable_shared_from_this<ActionLearningModel> {
public:
    static constexpr const char* ActionLearningDirName = "/combinedModules/";
    static constexpr const char* ActionLearningFileName = "actionLearning.zarvo";

    // Without a data folder, as the JSON reader and the cache reader make it.
    ActionLearningModel() = default;
    explicit ActionLearningModel(const std::string& persistentDataPath);

    std::string ActionLearningDirPath;
    std::string ActionLearningFilePath;
    std::shared_ptr<TaskItemModel> Task0;
    std::vector<std::shared_ptr<ActionLearningItemModel>> ActionModules;
    // One of ActionModules after a selection.
    std::shared_ptr<ActionLearningItemModel> CurrentActionLearning;

    bool HasCache() const;
    // False without a usable cache (a damaged or foreign file counts as none), and nothing changes.
    bool LoadFromCache();
    // Replaces the cache file atomically; the failure is reported (and logged) to the caller.
    platform::Status SaveData() const;

    // The action-learning answer, read whole; throws std::runtime_error for one that is not.
    static std::shared_ptr<ActionLearningModel> ParseAnswer(const std::string& answer);
    // With a cache, only the introductory task's TaskId and Completed are taken from the answer
    // and nothing is saved; without one, Task0 and the modules are taken and saved. Yields whether
    // a cache was used; a failed request or answer changes nothing. The answer is dropped when the
    // model, which must be held by a shared_ptr, has gone.
    engine::rx::Observable<bool> RefreshFromBackend(const std::string& userId);
    // The answer's part of RefreshFromBackend.
    void TakeAnswer(const ActionLearningModel& answer, bool hadCache);

    VOXLA_RECORD(ActionLearningModel, VOXLA_BASE(ModelBase),
                 VOXLA_FIELD_F(ActionLearningDirPath, platform::json::NoJson),
                 VOXLA_FIELD_F(ActionLearningFilePath, platform::json::NoJson), VOXLA_FIELD(Task0),
                 VOXLA_FIELD(ActionModules), VOXLA_FIELD(CurrentActionLearning))
};
