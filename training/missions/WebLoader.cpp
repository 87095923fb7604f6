/*
 * Turns a tap on a task button into one of three openings, tried in a fixed order: the survey, the
 * conversation scene, then the task's page. OnEnable fills in missing references and subscribes to
 * the button; a tap goes to the row's OnClickTaskItem, which is handed OpenTaskWebview as its
 * callback. The task is passed to the mission data before anything is loaded.
 */
#include "training/missions/WebLoader.h"

#include "engine/SceneManager.h"
#include "model/CoreGameModel.h"
#include "model/missions/MissionDataModel.h"
#include "model/tasks/TasksModel.h"
#include "services/scenes/SceneNames.h"
#include "services/session/PersistentService.h"
#include "training/missions/TaskItemPresenter.h"
#include "training/ports/ITaskPageHost.h"

void WebLoader::OnEnable()
{
    // A scene load requested before the last disable must not keep this button blocked.
    _loadingRoleplay = false;
    if (!webController)
        webController = GetComponentInParent<ITaskPageHost>();
    if (!taskPresenter)
        taskPresenter = GetComponent<TaskItemPresenter>();
    if (!btnLoadWebsite)
        btnLoadWebsite = GetComponent<engine::Button>();
    if (_subscribed || !btnLoadWebsite)
        return;
    _subscribed = true;
    engine::Ref<WebLoader> self{this};
    // Lasts until destruction, not until disable, because _subscribed is not reset.
    btnLoadWebsite->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
        auto* loader = self.Get();
        auto* row = loader ? loader->taskPresenter.Get() : nullptr;
        if (!row)
            return;
        row->OnClickTaskItem([self] {
            if (auto* l = self.Get())
                l->OpenTaskWebview();
        });
    });
}

void WebLoader::OpenTaskWebview()
{
    auto* row = taskPresenter.Get();
    auto task = row ? row->TaskModel : nullptr;
    auto* session = PersistentService::Instance();
    auto missions = session ? session->GetMissionDataModel() : nullptr;
    if (!task || !missions)
        return;
    // An online button takes the task's address even when it is empty, and the last branch then
    // opens nothing; an offline one keeps its own value.
    if (isOnline)
        url = task->Url;
    auto* host = webController.Get();
    if (task->UseInAppBrowser && !task->SurveyUrl.empty()) {
        missions->OpenTask(task);
        if (host)
            host->LoadWebview(task->SurveyUrl, taskName, "", tag, 0);
        return;
    }
    if (!task->XmlChatmapperUrl.empty()) {
        // The introductory conversation comes first; without one in the list the row's own task
        // is played.
        std::shared_ptr<TaskItemModel> current = task;
        if (auto tasks = session->GetTasksModel())
            for (const auto& candidate : tasks->Tasks())
                if (candidate && candidate->Tag == "TASK_0") {
                    // A completed TASK_0 ends the search too, leaving the row's own task.
                    if (!candidate->Completed)
                        current = candidate;
                    break;
                }
        missions->OpenTask(current);
        // A second tap still passes its task on but starts no second load.
        if (_loadingRoleplay)
            return;
        _loadingRoleplay = true;
        engine::SceneManager::LoadSceneAsync(SceneNames::RoleplayV4);
        return;
    }
    if (host && !url.empty()) {
        missions->OpenTask(task);
        host->LoadWebview(url, taskName, "", tag, 0);
    }
}
