#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "training/ports/IMissionDetailPresenter.h"

#include <memory>
#include <vector>

class TaskItemPresenterV2;

// The carousel's mission detail: one row per task of a mission, sliding in over the episode
// content under the mission header. Only the first task not done is playable.
class MissionDetailPresenter : public engine::Component, public IMissionDetailPresenter {
public:
    engine::Ref<engine::ScrollRect> _scrollRect;

    void Construct(TrainingPresenterV2* owner, std::shared_ptr<MissionItemModel> model,
                   engine::RectTransform* missionHeader, engine::Text* missionHeaderTitle) override;
    void SlideMission(SlideTransition slideTransition) override;
    void ForceUpdateLayout() override;
    void UpdateLayout();
    void OnUpdatePositionX(float x);

    TrainingPresenterV2* Owner() const { return _owner.Get(); }
    const std::shared_ptr<MissionItemModel>& Model() const { return _model; }
    const std::vector<engine::Ref<TaskItemPresenterV2>>& Tasks() const { return _tasks; }
    // Whether the detail covers the episode content (it is slid in or sliding).
    bool IsShown() const;

protected:
    void Awake() override;

private:
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Ref<engine::RectTransform> _scrollContent;
    std::vector<engine::Ref<TaskItemPresenterV2>> _tasks;
    engine::Ref<engine::RectTransform> _header;
    engine::Ref<engine::Text> _headerTitle;
    engine::Ref<TrainingPresenterV2> _owner;
    std::shared_ptr<MissionItemModel> _model;
};
