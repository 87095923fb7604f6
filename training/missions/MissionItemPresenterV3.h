#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "training/ports/IMissionItemPresenter.h"

#include <memory>

struct TaskItemModel;

// A mission card of the training carousel, after the episode pages: the mission, the task to do
// next and a dot per task. A locked mission offers neither play nor replay; while the
// introductory task is not done, play and the detail open it instead.
class MissionItemPresenterV3 : public engine::Component, public IMissionItemPresenter {
public:
    // ---- Set in the scene ----
    // Carries a localised label whose key names the mission word.
    engine::Ref<engine::Text> _missionTitle;
    engine::Ref<engine::Text> _missionName;
    engine::Ref<engine::Text> _missionShortDescription;
    engine::Ref<engine::Image> _missionBackgroundImage;
    engine::Ref<engine::Text> _taskName;
    engine::Ref<engine::Text> _taskDescription;
    engine::Ref<engine::GameObject> _taskProgress;
    // "2/5" and "Locked": the dots and the lock read as text.
    engine::Ref<engine::Text> _progressText;
    engine::Ref<engine::GameObject> _lockedMark;
    engine::Color _completedColor{0.2f, 0.7f, 0.3f, 1};
    engine::Color _uncompletedColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<engine::Button> _playButton;
    engine::Ref<engine::Button> _replayButton;
    engine::Ref<engine::Button> _viewDetailButton;

    void Construct(TrainingPresenterV2* owner, std::shared_ptr<MissionItemModel> missionModel) override;
    void RefreshTasksProgress() override;
    void Init();
    void OnPlayButtonClick();
    void OnReplayButtonClick();
    void OnViewDetailButtonClick();
    void ReplayMission();
    void OpenTask(const std::shared_ptr<TaskItemModel>& task);

    const std::shared_ptr<MissionItemModel>& MissionModel() const { return _missionModel; }

protected:
    void Awake() override;

private:
    engine::Ref<TrainingPresenterV2> _owner;
    std::shared_ptr<MissionItemModel> _missionModel;
    int _tasksCompletedAmount{0};
};
