#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Transform.h"
#include "engine/rx/Subscription.h"

#include <memory>
#include <vector>

class ActionLearningModel;
struct ActionLearningItemModel;

// The ActionLearning panel: one row per action-learning module. Each entry loads the model from
// its cache and refreshes the introductory task's completion, or, without a cache, fetches the
// modules with their media first; the rows are built once the load is done.
class ActionLearningPresenter : public engine::Component {
public:
    engine::Prefab _itemPrefab;
    engine::Ref<engine::Transform> _itemParentRoot;

    const std::shared_ptr<ActionLearningModel>& Model() const { return _actionLearningModel; }
    void CreateActionLearningContent();
    // The tap on a module's row.
    void LoadOrDownloadActionLearningModule(const std::shared_ptr<ActionLearningItemModel>& module);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Load();
    void ParseModelToActionLearningItem(const std::shared_ptr<ActionLearningItemModel>& module);

    std::shared_ptr<ActionLearningModel> _actionLearningModel;
    engine::rx::Subscription _load;
    std::vector<engine::Connection> _rowTaps;
};
