/*
 * Shows one task as locked, active or completed and decides what a click on it does. Construct
 * derives the state from the task and its predecessor, and Show applies it to the icon, the button
 * and the state text. A click opens an unfinished task through the caller's callback; for a
 * completed one it asks for a replay or reports that none is possible, depending on whether the
 * whole mission is done.
 */
#include "training/missions/TaskItemPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "model/records/TaskItemModel.h"
#include "model/tasks/TasksModel.h"
#include "services/session/PersistentService.h"
#include "training/missions/MissionReplay.h"
#include "training/ports/ITaskPageHost.h"

void TaskItemPresenter::OnEnable()
{
    // References set beforehand are kept; only empty ones are looked up.
    if (!btnTask)
        btnTask = GetComponent<engine::Button>();
    if (!_icon)
        _icon = GetComponent<engine::Image>();
    if (!_name)
        _name = GetComponent<engine::Text>();
    if (!WebviewController)
        WebviewController = GetComponentInParent<ITaskPageHost>();
    // Locked until Construct supplies a task, so the button cannot be pressed before its state is
    // known.
    Show(TaskStatus::LOCK);
}

void TaskItemPresenter::Construct(std::shared_ptr<TaskItemModel> currentTask,
                                  const std::shared_ptr<TaskItemModel>& previousTask)
{
    TaskModel = std::move(currentTask);
    if (!TaskModel)
        return;
    if (auto* name = _name.Get())
        name->SetText(TaskModel->TaskName);
    // Completion is tested first, so a finished task stays completed even when its predecessor is
    // open. A null predecessor counts as done.
    if (TaskModel->Completed)
        Show(TaskStatus::COMPLETED);
    else if (!previousTask || previousTask->Completed)
        Show(TaskStatus::ACTIVE);
    else
        Show(TaskStatus::LOCK);
}

void TaskItemPresenter::Show(TaskStatus status)
{
    _status = status;
    if (auto* icon = _icon.Get()) {
        const auto& sprite = status == TaskStatus::LOCK     ? _lockImage
                             : status == TaskStatus::ACTIVE ? _activeImage
                                                            : _unlockImage;
        // A state without a sprite leaves the icon as it was.
        if (sprite)
            icon->SetSprite(sprite);
    }
    if (auto* button = btnTask.Get())
        button->SetInteractable(status != TaskStatus::LOCK);
    if (auto* state = _stateText.Get())
        state->SetText(StateWord());
}

std::string TaskItemPresenter::StateWord() const
{
    switch (_status) {
    case TaskStatus::LOCK:
        return "locked";
    case TaskStatus::ACTIVE:
        return "active";
    case TaskStatus::COMPLETED:
        return "completed";
    }
    return {};
}

bool TaskItemPresenter::IsMissionCompleted() const
{
    auto* session = PersistentService::Instance();
    auto tasks = session ? session->GetTasksModel() : nullptr;
    const auto* mission = tasks && TaskModel ? tasks->FindMission(TaskModel->MissionName) : nullptr;
    if (!mission)
        return false;
    // A null entry makes the mission count as unfinished.
    return std::all_of(mission->begin(), mission->end(),
                       [](const auto& task) { return task && task->Completed; });
}

void TaskItemPresenter::OnClickTaskItem(const OpenTaskCallback& openTask)
{
    auto* session = PersistentService::Instance();
    if (!TaskModel || !session)
        return;
    if (!TaskModel->Completed) {
        engine::Debug::Log("Task Id: " + std::to_string(TaskModel->TaskId));
        if (openTask)
            openTask();
        return;
    }
    if (IsMissionCompleted()) {
        // The popup may be confirmed after this button is gone, so the callback holds a Ref and
        // checks it instead of keeping a raw pointer.
        MissionReplay::Ask(
            [self = engine::Ref<TaskItemPresenter>(this)] {
                if (auto* button = self.Get())
                    button->ReplayMission();
            },
            TaskModel->MissionName);
        return;
    }
    if (!openTask) {
        engine::Debug::LogError("E23492394: OpenTaskCallback should not null");
        return;
    }
    // Reached when this task is done but its mission is not, for example with 3 of 5 tasks
    // completed.
    if (session->OnShowCannotReplayMissionPopup.HasListeners())
        session->OnShowCannotReplayMissionPopup.Raise();
}

void TaskItemPresenter::ReplayMission()
{
    auto* session = PersistentService::Instance();
    // The event carries only the mission's name; MissionsPresenter looks up a button by it and
    // opens that button's page.
    if (session && TaskModel && session->OnReplayMission.HasListeners())
        session->OnReplayMission.Raise(TaskModel->MissionName);
}
