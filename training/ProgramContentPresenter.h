#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/rx/Subscription.h"
#include "model/records/ProgramProgress.h"

#include <memory>
#include <vector>

class ProgramItemPresenter;
struct ProgramData;

// The Program panel: the trainee's programmes, each listing its modules with their progress.
// Choosing a module loads it and opens the Training panel or the module loading screen.
class ProgramContentPresenter : public engine::Component {
public:
    engine::Prefab _programPrefab;
    engine::Ref<engine::Transform> _programParentRoot;

    bool IsCreatedContent() const { return _isCreatedContent; }
    std::vector<ProgramItemPresenter*> ProgramItems() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshProgressAndBuild();
    void BuildList();

    bool _isCreatedContent{false};
    bool _waitingForData{false};
    engine::rx::Subscription _createContentObservable;
    std::vector<std::shared_ptr<ProgramData>> _programs;
    std::vector<ProgramProgress> _programsInProgress;
    std::vector<engine::Ref<ProgramItemPresenter>> _items;
};
