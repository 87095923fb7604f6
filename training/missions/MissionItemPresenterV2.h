#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <vector>

class ITaskPageHost;
struct MissionItemModel;
struct TaskItemModel;

// One mission on the Missions panel: the task to do next, a dot per task coloured by completion,
// and play (the first task not done) or, once every task is done, replay (after the replay popup
// confirms). Rows lock nothing. A task opens in the page host the row is given; before the
// mission conversation loads, the row raises `conversationOpening` so its list can keep its
// scroll position.
class MissionItemPresenterV2 : public engine::Component {
public:
    // ---- Set in the scene ----
    engine::Ref<engine::Image> _patternImage;
    engine::Ref<engine::Image> _iconImage;
    // The mission's own name, above the task shown.
    engine::Ref<engine::Text> _missionName;
    engine::Ref<engine::Text> _missionTitle;
    engine::Ref<engine::Text> _description;
    engine::Ref<engine::GameObject> _taskProgress;
    // "2/5": the dots read as text.
    engine::Ref<engine::Text> _progressText;
    engine::Ref<engine::Button> _playButton;
    engine::Ref<engine::Button> _replayButton;
    engine::Color _patternColor{engine::Color::white()};
    engine::Color _grayColor{0.5f, 0.5f, 0.5f, 1};
    std::vector<engine::Ref<engine::Image>> _listImageWillBeApplyPatternColor;

    void Construct(ITaskPageHost* taskPageHost, std::shared_ptr<MissionItemModel> missionModel);
    void Init();
    void RefreshTasksProgress();
    void OnPlayButtonClick();
    void OnReplayButtonClick();
    void ReplayMission();
    void OpenTask(const std::shared_ptr<TaskItemModel>& task);

    const std::shared_ptr<MissionItemModel>& MissionModel() const { return _missionModel; }
    int TasksCompletedAmount() const { return _tasksCompletedAmount; }
    bool IsLoadingRoleplay() const { return _loadingRoleplay; }
    // A task takes the conversation road: raised before the scene loads.
    engine::Signal<>& conversationOpening() { return _conversationOpening; }

protected:
    void Awake() override;

private:
    engine::Ref<ITaskPageHost> _taskPageHost;
    engine::Signal<> _conversationOpening;
    std::shared_ptr<MissionItemModel> _missionModel;
    int _tasksCompletedAmount{0};
    bool _loadingRoleplay{false};
};
