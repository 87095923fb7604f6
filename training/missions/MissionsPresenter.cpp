/*
 * Fills a grid of task buttons from the session's task list and keeps it current. Enabling starts
 * a per-frame wait that ends once the tasks are downloaded; a refresh of the task data then leads
 * to BindTasksData, which constructs the buttons and sets the mission titles. A closed task page
 * repeats the refresh and the binding, while a replay event opens the page of a button of the
 * named mission. Callbacks hold a Ref to the grid and check it, since they can run after the grid
 * is gone.
 */
#include "training/missions/MissionsPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/rx/FrameStreams.h"
#include "model/CoreGameModel.h"
#include "model/missions/MissionDataModel.h"
#include "model/tasks/TasksModel.h"
#include "services/scenes/SceneNames.h"
#include "services/session/PersistentService.h"
#include "training/missions/TaskItemPresenter.h"
#include "training/missions/WebLoader.h"

namespace {

void StopIndicator()
{
    if (auto* session = PersistentService::Instance())
        session->StopLoadingIndicator();
}

} // namespace

void MissionsPresenter::OnEnable()
{
    auto* session = PersistentService::Instance();
    if (!session)
        return;
    engine::Ref<MissionsPresenter> self{this};
    // A token still held means the handler is registered, so enabling again adds no second one.
    if (!_webViewClosedToken)
        _webViewClosedToken = session->OnWebViewClosed.Add([self] {
            if (auto* grid = self.Get())
                grid->OnTaskWebviewClosed();
        });
    if (!_replayToken)
        _replayToken = session->OnReplayMission.Add([self](std::string name) {
            if (auto* grid = self.Get())
                grid->OnReplayMission(name);
        });
    session->PlayLoadingIndicator();
    // Drops a wait left from an earlier enable, so that only one runs at a time.
    _createContentObservable.Dispose();
    _createContentObservable = engine::rx::EveryUpdate().TakeUntilDestroy(this).Subscribe(
        [self](int64_t) {
            auto* grid = self.Get();
            auto* s = PersistentService::Instance();
            auto tasks = s ? s->GetTasksModel() : nullptr;
            if (!grid || !tasks || !tasks->DownloadDone())
                return;
            // Ending the wait before the refresh makes the refresh start once; otherwise later
            // frames would start it again while it runs.
            grid->_createContentObservable.Dispose();
            grid->_tasksModel = tasks;
            tasks->RefreshTaskData([self] {
                if (auto* g = self.Get())
                    g->BindTasksData();
                // Outside the grid check, because the indicator belongs to the session and must
                // stop even when the grid is gone.
                StopIndicator();
            });
        },
        [](std::exception_ptr error) {
            engine::Debug::LogError("The wait for the tasks failed: " + engine::rx::ErrorMessage(error));
        });
}

void MissionsPresenter::OnDisable()
{
    _createContentObservable.Dispose();
    Unsubscribe();
}

void MissionsPresenter::OnDestroy()
{
    _createContentObservable.Dispose();
    Unsubscribe();
}

void MissionsPresenter::Unsubscribe()
{
    if (auto* session = PersistentService::Instance()) {
        if (_webViewClosedToken)
            session->OnWebViewClosed.Remove(_webViewClosedToken);
        if (_replayToken)
            session->OnReplayMission.Remove(_replayToken);
    }
    // Cleared tokens let the next OnEnable subscribe again and leave OnDestroy nothing to remove
    // after OnDisable.
    _webViewClosedToken = {};
    _replayToken = {};
}

void MissionsPresenter::BindTasksData()
{
    auto* session = PersistentService::Instance();
    _tasksModel = session ? session->GetTasksModel() : nullptr;
    if (!_tasksModel)
        return;
    const auto& tasks = _tasksModel->Tasks();
    for (size_t i = 0; i < TaskItemPresenters.size(); ++i) {
        auto* button = TaskItemPresenters[i].Get();
        if (!button)
            continue;
        // The grid binds the tasks it has: a button without a task is not shown.
        const bool has = i < tasks.size() && tasks[i];
        // Activation comes before Construct, because the button's OnEnable shows it as locked and
        // would otherwise cover the state Construct gives it.
        button->gameObject()->SetActive(has);
        if (!has)
            continue;
        // The first task of a mission gets no predecessor and so is not locked: index 5 passes
        // null, while index 7 passes task 6.
        std::shared_ptr<TaskItemModel> previous = i % kTasksPerMission == 0 ? nullptr : tasks[i - 1];
        button->Construct(tasks[i], previous);
    }
    SetMissionsName();
}

void MissionsPresenter::SetMissionsName()
{
    const auto* tasks = _tasksModel ? &_tasksModel->Tasks() : nullptr;
    engine::Text* titles[] = {_mission1Title.Get(), _mission2Title.Get(), _mission3Title.Get(),
                              _mission4Title.Get(), _mission5Title.Get()};
    for (size_t m = 0; m < 5; ++m) {
        if (!titles[m])
            continue;
        // For m = 1 this is index 5, and the title reads "2." followed by that task's mission
        // name. A mission whose first task is absent gets an empty title.
        const size_t first = m * kTasksPerMission;
        const bool has = tasks && first < tasks->size() && (*tasks)[first];
        titles[m]->SetText(has ? std::to_string(m + 1) + "." + (*tasks)[first]->MissionName : std::string{});
    }
}

void MissionsPresenter::OnTaskWebviewClosed()
{
    auto* session = PersistentService::Instance();
    auto tasks = session ? session->GetTasksModel() : nullptr;
    if (!tasks)
        return;
    session->PlayFullScreenLoadingIndicator();
    engine::Ref<MissionsPresenter> self{this};
    tasks->RefreshTaskData([self] {
        if (auto* grid = self.Get())
            grid->BindTasksData();
        StopIndicator();
    });
}

void MissionsPresenter::OnReplayMission(const std::string& missionName)
{
    if (missionName.empty())
        return;
    for (auto& ref : TaskItemPresenters) {
        auto* button = ref.Get();
        if (!button || !button->TaskModel || button->TaskModel->MissionName != missionName)
            continue;
        if (auto* loader = button->GetComponent<WebLoader>())
            loader->OpenTaskWebview();
        // The first button of the mission ends the search, whether or not it has a loader.
        return;
    }
}

void MissionsPresenter::PlayMission0AsDefault()
{
    auto* session = PersistentService::Instance();
    auto tasks = session ? session->GetTasksModel() : nullptr;
    auto missions = session ? session->GetMissionDataModel() : nullptr;
    if (!tasks || !missions)
        return;
    for (const auto& task : tasks->Tasks())
        if (task && task->Tag == "TASK_0") {
            // A completed TASK_0 also ends the search, but opens nothing. An open one is handed to
            // the mission data before the roleplay scene starts to load.
            if (!task->Completed) {
                missions->OpenTask(task);
                engine::SceneManager::LoadSceneAsync(SceneNames::RoleplayV4);
            }
            return;
        }
}
