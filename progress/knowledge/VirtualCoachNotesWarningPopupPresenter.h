#pragma once

#include "training/missions/MissionPopupPresenter.h"

// Tells the trainee that there are no coach notes yet; the knowledge base's notes button raises it.
// Its canvas group is the popup's fade group (`_canvasGroup`), its cancel button hides it.
class VirtualCoachNotesWarningPopupPresenter : public MissionPopupPresenter {
public:
    void OnShowVirtualCoachWarningPopup() { ShowPopup(true); }

protected:
    engine::rx::EventToken Subscribe() override;
    void Unsubscribe(engine::rx::EventToken token) override;
};
