#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rx/Event.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

class TaskItemPresenter;
class TasksModel;

// The five-missions grid: 25 task buttons over the trainee's task list, five missions of five
// tasks, drawn once the tasks are downloaded and their completion refreshed, and again after each
// task page closes.
class MissionsPresenter : public engine::Component {
public:
    static constexpr int kButtons = 25;
    static constexpr int kTasksPerMission = 5;

    std::vector<engine::Ref<TaskItemPresenter>> TaskItemPresenters;
    engine::Ref<engine::Text> _panelTitle;
    engine::Ref<engine::Text> _mission1Title;
    engine::Ref<engine::Text> _mission2Title;
    engine::Ref<engine::Text> _mission3Title;
    engine::Ref<engine::Text> _mission4Title;
    engine::Ref<engine::Text> _mission5Title;

    void FetchTasksData() { BindTasksData(); }
    void BindTasksData();
    void SetMissionsName();
    void OnReplayMission(const std::string& missionName);
    void PlayMission0AsDefault();
    void OnTaskWebviewClosed();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    engine::rx::Subscription _createContentObservable;
    std::shared_ptr<TasksModel> _tasksModel;
    engine::rx::EventToken _webViewClosedToken{};
    engine::rx::EventToken _replayToken{};
};
