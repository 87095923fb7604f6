/*
 * Each time the panel is enabled it asks the model for a refresh, then rebuilds its rows from the
 * model's modules and connects to each row's tap. A tap makes that module current and goes on to
 * the missions panel or the roleplay scene, depending on the model's Task0. The loading indicator
 * belongs to the session, so the steps here start and stop it between them. Callbacks hold a Ref
 * to the panel and test it before use.
 */
#include "progress/actionlearning/ActionLearningPresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/SceneManager.h"
#include "model/CoreGameModel.h"
#include "model/RequestFailure.h"
#include "model/actionlearning/ActionLearningModel.h"
#include "model/missions/MissionDataModel.h"
#include "progress/actionlearning/ActionLearningItemPresenter.h"
#include "services/navigation/NavigationController.h"
#include "services/scenes/SceneNames.h"
#include "services/scenes/ScenesManager.h"
#include "services/session/PersistentService.h"

void ActionLearningPresenter::OnEnable()
{
    Load();
}

void ActionLearningPresenter::OnDisable()
{
    _load.Dispose();
}

void ActionLearningPresenter::Load()
{
    auto* session = PersistentService::Instance();
    _actionLearningModel = session ? session->GetActionLearningModel() : nullptr;
    auto core = session ? session->GetCoreGameModel() : nullptr;
    // Returns before the indicator is started, so a missing model or profile leaves none running.
    if (!_actionLearningModel || !core || !core->GetUserProfile())
        return;
    session->PlayLoadingIndicator();
    engine::Ref<ActionLearningPresenter> self{this};
    // Load runs again from the retry below, so the earlier subscription is ended before a new one
    // takes its place.
    _load.Dispose();
    // With a cache only the introductory task's completion is taken from the answer; without
    // one the modules and their media are fetched and saved first.
    _load = _actionLearningModel->RefreshFromBackend(core->GetUserProfile()->ExtUserId)
                .TakeUntilDisable(this)
                .Subscribe(
                    [self](bool) {
                        if (auto* screen = self.Get())
                            screen->CreateActionLearningContent();
                    },
                    [self](std::exception_ptr error) {
                        engine::Debug::LogError("E36020001: Action learning could not be loaded: " +
                                                model::FailureText(error));
                        auto* s = PersistentService::Instance();
                        if (!s)
                            return;
                        s->StopLoadingIndicator();
                        // The retry handed over here loads again only while the panel still exists
                        // and is active; after the trainee has left the panel it does nothing.
                        s->OnDownloadErrorEvent.Raise([self] {
                            if (auto* screen = self.Get(); screen && screen->isActiveAndEnabled())
                                screen->Load();
                        });
                    });
}

void ActionLearningPresenter::CreateActionLearningContent()
{
    // Goes from the last child to the first, so removing a row does not shift those still to be
    // visited: three rows are taken at indexes 2, 1, 0. Each is detached before Destroy, so the
    // container is empty when the new rows go in.
    if (auto* root = _itemParentRoot.Get())
        for (int i = root->childCount(); i > 0; --i) {
            engine::GameObject* row = root->GetChild(i - 1)->gameObject();
            row->transform()->SetParent(nullptr);
            engine::Destroy(row);
        }
    _rowTaps.clear();
    if (_actionLearningModel)
        for (auto& module : _actionLearningModel->ActionModules)
            if (module)
                ParseModelToActionLearningItem(module);
    if (auto* session = PersistentService::Instance())
        session->StopLoadingIndicator();
}

void ActionLearningPresenter::ParseModelToActionLearningItem(
    const std::shared_ptr<ActionLearningItemModel>& module)
{
    auto* row = engine::Instantiate<ActionLearningItemPresenter>(_itemPrefab, _itemParentRoot.Get());
    if (!row)
        return;
    row->Construct(module);
    engine::Ref<ActionLearningPresenter> self{this};
    _rowTaps.push_back(row->moduleSelected().Connect([self](const auto& chosen) {
        if (auto* panel = self.Get())
            panel->LoadOrDownloadActionLearningModule(chosen);
    }));
}

void ActionLearningPresenter::LoadOrDownloadActionLearningModule(
    const std::shared_ptr<ActionLearningItemModel>& module)
{
    auto* session = PersistentService::Instance();
    if (!_actionLearningModel || !module || !session)
        return;
    auto task = _actionLearningModel->Task0;
    // Compared by pointer. A tap on the module that is already current skips the save and the
    // scroll reset, but still goes on to open it.
    if (module != _actionLearningModel->CurrentActionLearning) {
        _actionLearningModel->CurrentActionLearning = module;
        // The choice holds for this run either way; a failed save is logged by the model.
        (void)_actionLearningModel->SaveData();
        if (auto* scenes = ScenesManager::Instance())
            scenes->RecentMissionScrollVerticalValue = 1.0f;
    }
    // A model without the task counts as one whose task is done: both lead to the missions panel,
    // and only an uncompleted task loads the scene.
    if (!task || task->Completed) {
        if (auto* navigation = NavigationController::Instance())
            navigation->OpenPanel(Category::Missions, false);
        return;
    }
    session->PlayLoadingIndicator();
    // The task is opened before the scene load is requested.
    if (const auto& missions = session->GetMissionDataModel())
        missions->OpenTask(task);
    engine::SceneManager::LoadSceneAsync(SceneNames::RoleplayV4);
}
