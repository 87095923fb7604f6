/*
 * Steps through a list of briefing screens and signals when it is over. Awake picks the list by
 * the active scene's name, HandleNextItem advances the index and passes the screen to the
 * listeners, and going past the last one runs the end steps. The end is reached from Start or
 * HandleNextItem, and a flag lets it run once.
 */
#include "roleplay/ContextInfoModel.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/rx/FrameStreams.h"
#include "foundation/DesignedWaits.h"
#include "model/CoreGameModel.h"
#include "model/missions/MissionDataModel.h"
#include "model/records/ContextScreenData.h"
#include "model/records/GameData.h"
#include "model/records/TaskItemModel.h"
#include "roleplay/RoleplayBackgroundScroll.h"
#include "roleplay/RoleplayV3Scene.h"
#include "services/scenes/SceneNames.h"
#include "services/session/PersistentService.h"

#include <string>

void ContextInfoModel::Awake()
{
    if (auto* session = PersistentService::Instance())
        if (auto core = session->GetCoreGameModel())
            _gameData = core->CurrentGameData();
    _taskItemModel = PersistentService::CurrentMissionData()->OpenedTask();
    auto* scene = engine::SceneManager::GetActiveScene();
    const std::string name = scene ? scene->name() : std::string{};
    // In a scene with neither name the list stays empty, and Start then ends the briefing.
    if (name == RoleplayV3Scene::kSceneName && _gameData)
        _contextList = _gameData->ContextScreens;
    else if (name == SceneNames::RoleplayV4 && _taskItemModel)
        _contextList = _taskItemModel->ContextScreens;
    // Null entries go before anything counts the list, so each index leads to a real screen: three
    // entries with one null make a two-screen briefing.
    std::erase(_contextList, nullptr);
    if (auto* background = _background.Get())
        background->gameObject()->SetActive(false);
    if (auto* cards = _contextMenuLayout.Get(); cards && !_contextList.empty())
        cards->SetActive(true);
}

void ContextInfoModel::Start()
{
    // Nothing to brief: the briefing ends at once, so the conversation still starts.
    if (_contextList.empty()) {
        engine::Debug::Log(std::string{kTAG} + ": no briefing screens");
        EndContextMenu();
    }
}

void ContextInfoModel::SubcribeSelectItem(std::function<void(const ContextScreenData*)> callback,
                                          engine::Component* target)
{
    if (callback && target)
        _onSelectItem.push_back({engine::Ref<engine::Component>(target), std::move(callback)});
}

void ContextInfoModel::OnSelectedItem(int index)
{
    if (index < 0 || index >= static_cast<int>(_contextList.size()))
        return;
    std::erase_if(_onSelectItem, [](const Listener& l) { return !l.target; });
    // Looping over a copy lets a callback subscribe another listener without invalidating the
    // iteration; the target is tested again because an earlier callback may have destroyed it.
    const auto listeners = _onSelectItem;
    for (const auto& listener : listeners)
        if (listener.target)
            listener.callback(_contextList[static_cast<size_t>(index)].get());
}

void ContextInfoModel::HandleNextItem()
{
    // The cast keeps the subtraction signed, so an empty list gives -1 and ends at once. With
    // three screens, two calls announce indexes 1 and 2 and the third ends the briefing; index 0
    // is not announced from here.
    if (_currentItemIndex < static_cast<int>(_contextList.size()) - 1) {
        ++_currentItemIndex;
        OnSelectedItem(_currentItemIndex);
        return;
    }
    EndContextMenu();
}

void ContextInfoModel::EndContextMenu()
{
    // The end event fires once.
    if (_ended)
        return;
    // Set before the steps below, so a further call during the delay cannot restart the timer.
    _ended = true;
    auto* background = _background.Get();
    if (background)
        background->gameObject()->SetActive(true);
    if (auto* cards = _contextMenuLayout.Get())
        cards->SetActive(false);
    if (background)
        background->OnScroll(nullptr, RoleplayBackgroundScroll::MoveDirection::RightToLeft);
    _endTimer = DesignedWaits::Timer("briefing end delay", kEndDelaySeconds)
                    .TakeUntilDestroy(this)
                    .Subscribe([self = engine::Ref<ContextInfoModel>(this)](int64_t) {
                        if (auto* me = self.Get())
                            me->OnContextMenuEnd.Invoke();
                    });
}
