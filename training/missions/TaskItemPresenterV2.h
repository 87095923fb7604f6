#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <memory>
#include <vector>

class MissionDetailPresenter;
struct TaskItemModel;

// One task of the carousel's mission detail: its name, and while it is not done its details with
// play or, for a task after the first open one, the locked button.
class TaskItemPresenterV2 : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> _titles;
    engine::Ref<engine::Text> _description;
    engine::Ref<engine::Button> _playButton;
    engine::Ref<engine::Button> _lockedButton;
    engine::Ref<engine::GameObject> _expandCard;
    // "Done": a completed task reads as such.
    engine::Ref<engine::GameObject> _completedMark;

    void Construct(MissionDetailPresenter* owner, std::shared_ptr<TaskItemModel> model, bool isLocked);
    void UpdateLayout(bool isLocked);
    void OnPlayButtonClick();

    const std::shared_ptr<TaskItemModel>& Model() const { return _model; }

protected:
    void Awake() override;

private:
    engine::Ref<MissionDetailPresenter> _owner;
    std::shared_ptr<TaskItemModel> _model;
};
