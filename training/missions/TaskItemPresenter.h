#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "training/missions/TaskStatus.h"

#include <functional>
#include <memory>
#include <string>

class ITaskPageHost;
struct TaskItemModel;

// One task button of the five-missions grid: locked until its previous task is done (the first
// task of a mission never is), and a completed task asks for a replay of its whole mission.
class TaskItemPresenter : public engine::Component {
public:
    using OpenTaskCallback = std::function<void()>;

    std::shared_ptr<TaskItemModel> TaskModel;
    // The page host; when not set, the first one among the parents, taken when enabled.
    engine::Ref<ITaskPageHost> WebviewController;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _name;
    std::shared_ptr<engine::Sprite> _lockImage;
    std::shared_ptr<engine::Sprite> _activeImage;
    std::shared_ptr<engine::Sprite> _unlockImage;
    engine::Ref<engine::Button> btnTask;
    // The state as a word ("locked", "active", "completed"), for a screen that shows no sprites.
    engine::Ref<engine::Text> _stateText;

    void Construct(std::shared_ptr<TaskItemModel> currentTask,
                   const std::shared_ptr<TaskItemModel>& previousTask);
    void OnClickTaskItem(const OpenTaskCallback& openTask);
    bool IsMissionCompleted() const;
    void ReplayMission();
    TaskStatus Status() const { return _status; }
    std::string StateWord() const;

protected:
    void OnEnable() override;

private:
    void Show(TaskStatus status);

    TaskStatus _status{TaskStatus::LOCK};
};
