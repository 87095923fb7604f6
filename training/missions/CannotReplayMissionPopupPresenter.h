#pragma once

#include "training/missions/MissionPopupPresenter.h"

// Tells the trainee that a completed task cannot be replayed while its mission is not completed.
class CannotReplayMissionPopupPresenter : public MissionPopupPresenter {
public:
    void OnShowCannotReplayMissionPopupHandler() { ShowPopup(true); }

protected:
    engine::rx::EventToken Subscribe() override;
    void Unsubscribe(engine::rx::EventToken token) override;
};
