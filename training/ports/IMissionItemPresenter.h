#pragma once

#include <memory>

class TrainingPresenterV2;
struct MissionItemModel;

// A mission card: one page of the training carousel after the episodes. The carousel builds it
// from its mission template and asks it to show its tasks' completion again after a refresh.
class IMissionItemPresenter {
public:
    virtual ~IMissionItemPresenter() = default;
    virtual void Construct(TrainingPresenterV2* trainingPresenter,
                           std::shared_ptr<MissionItemModel> mission) = 0;
    virtual void RefreshTasksProgress() = 0;
};
