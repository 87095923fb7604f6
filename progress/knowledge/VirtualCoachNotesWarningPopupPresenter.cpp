/*
 * Hooks the popup to the session's warning event and unhooks it by the token that Subscribe
 * returned.
 */
#include "progress/knowledge/VirtualCoachNotesWarningPopupPresenter.h"

#include "services/session/PersistentService.h"

engine::rx::EventToken VirtualCoachNotesWarningPopupPresenter::Subscribe()
{
    auto* session = PersistentService::Instance();
    // Without a session there is nothing to hook to, so the token stays empty.
    if (!session)
        return {};
    // A popup that is gone when the event fires is skipped.
    engine::Ref<VirtualCoachNotesWarningPopupPresenter> self{this};
    return session->OnShowVirtualCoachWarningPopup.Add([self] {
        if (auto* popup = self.Get())
            popup->OnShowVirtualCoachWarningPopup();
    });
}

void VirtualCoachNotesWarningPopupPresenter::Unsubscribe(engine::rx::EventToken token)
{
    if (auto* session = PersistentService::Instance())
        session->OnShowVirtualCoachWarningPopup.Remove(token);
}
