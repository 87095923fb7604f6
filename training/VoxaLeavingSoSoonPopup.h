#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

#include <memory>

class MultipliedGraphicFade;
struct TrainingModuleData;

// The prompt shown before leaving the current module: leave for the chosen one, or keep playing.
class VoxaLeavingSoSoonPopup : public engine::Component {
public:
    engine::Ref<engine::Button> _leaveButton;
    engine::Ref<engine::Button> _keepPlayingButton;

    std::shared_ptr<TrainingModuleData> SelectedModule;

    void OpenSelectedModule();
    void BackToPreviousModule();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<MultipliedGraphicFade> _fadeBackground;
};
