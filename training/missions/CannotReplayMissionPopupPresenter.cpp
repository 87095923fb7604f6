/*
 * Connects the popup to the session's cannot-replay event and takes it off again by the token
 * Subscribe returned; without a session both do nothing.
 */
#include "training/missions/CannotReplayMissionPopupPresenter.h"

#include "services/session/PersistentService.h"

engine::rx::EventToken CannotReplayMissionPopupPresenter::Subscribe()
{
    auto* session = PersistentService::Instance();
    if (!session)
        return {};
    // The handler holds a Ref and tests it on each event, so an empty one is skipped.
    engine::Ref<CannotReplayMissionPopupPresenter> self{this};
    return session->OnShowCannotReplayMissionPopup.Add([self] {
        if (auto* popup = self.Get())
            popup->OnShowCannotReplayMissionPopupHandler();
    });
}

void CannotReplayMissionPopupPresenter::Unsubscribe(engine::rx::EventToken token)
{
    if (auto* session = PersistentService::Instance())
        session->OnShowCannotReplayMissionPopup.Remove(token);
}
