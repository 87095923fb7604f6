#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

// The small menu that drops from the training header: guidelines or briefs, and notes. Open
// while its object is active.
class CarouselExpandMenuPresenter : public engine::Component {
public:
    engine::Ref<engine::Button> _guidesButton;
    engine::Ref<engine::Button> _notesButton;

    void OnClick();
    void OnGuidesButtonClick();
    void OnNotesButtonClick();
    void DeactiveExpandMenu();
    // The guideline action: the guidelines or the briefs panel, and a pending alert cleared.
    static void OpenGuidelines();

protected:
    void Awake() override;

private:
    bool _bound{false};
};
