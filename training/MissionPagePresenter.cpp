/*
 * Shows a mission's name and its lock label; a null mission gives an empty name and a hidden
 * label, and RefreshTasksProgress can be called again when the lock changes.
 */
#include "training/MissionPagePresenter.h"

#include "engine/GameObject.h"
#include "model/records/MissionItemModel.h"

void MissionPagePresenter::Construct(TrainingPresenterV2*, std::shared_ptr<MissionItemModel> mission)
{
    _mission = std::move(mission);
    if (auto* name = _missionName.Get())
        name->SetText(_mission ? _mission->Name : std::string{});
    RefreshTasksProgress();
}

void MissionPagePresenter::RefreshTasksProgress()
{
    if (auto* locked = _lockedLabel.Get())
        locked->gameObject()->SetActive(_mission && _mission->IsLocked);
}
