#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Subscription.h"

#include <functional>
#include <memory>
#include <vector>

struct ContextScreenData;
struct GameData;
struct TaskItemModel;
class RoleplayBackgroundScroll;

namespace engine {
class GameObject;
}

// The briefing before a role-play conversation: the screens of the current game (in
// "RoleplayV3") or task (in "RoleplayV4"), shown one by one; after the last one the background
// pans in and, half a second later, `OnContextMenuEnd` is raised. Without screens the end steps
// run as the scene starts, so a role-play without a briefing still begins.
class ContextInfoModel : public engine::Component {
public:
    static constexpr const char* kTAG = "ContextInfoModel";
    static constexpr double kEndDelaySeconds = 0.5;

    engine::Ref<RoleplayBackgroundScroll> _background;
    engine::Ref<engine::GameObject> _contextMenuLayout;
    engine::Ref<engine::GameObject> _gameplayLayout;
    engine::EditorEvent<> OnContextMenuEnd;

    // The callback gets every screen to show until `target` is destroyed.
    void SubcribeSelectItem(std::function<void(const ContextScreenData*)> callback,
                            engine::Component* target);
    void OnSelectedItem(int index);
    void HandleNextItem();

    const std::shared_ptr<::GameData>& GameData() const { return _gameData; }
    const std::shared_ptr<TaskItemModel>& TaskItem() const { return _taskItemModel; }
    const std::vector<std::shared_ptr<ContextScreenData>>& ContextList() const { return _contextList; }
    int CurrentItemIndex() const { return _currentItemIndex; }
    bool HasEnded() const { return _ended; }

protected:
    void Awake() override;
    void Start() override;

private:
    struct Listener {
        engine::Ref<engine::Component> target;
        std::function<void(const ContextScreenData*)> callback;
    };

    void EndContextMenu();

    std::vector<std::shared_ptr<ContextScreenData>> _contextList;
    int _currentItemIndex{0};
    std::vector<Listener> _onSelectItem;
    std::shared_ptr<::GameData> _gameData;
    std::shared_ptr<TaskItemModel> _taskItemModel;
    bool _ended{false};
    engine::rx::Subscription _endTimer;
};
