#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "training/ports/IMissionItemPresenter.h"

#include <memory>

// The carousel page of a mission until the mission card takes its place: the mission's name and
// whether it is locked.
class MissionPagePresenter : public engine::Component, public IMissionItemPresenter {
public:
    engine::Ref<engine::Text> _missionName;
    engine::Ref<engine::Text> _lockedLabel;

    void Construct(TrainingPresenterV2* trainingPresenter,
                   std::shared_ptr<MissionItemModel> mission) override;
    void RefreshTasksProgress() override;
    const std::shared_ptr<MissionItemModel>& Mission() const { return _mission; }

private:
    std::shared_ptr<MissionItemModel> _mission;
};
