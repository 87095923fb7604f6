#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

#include <memory>

class MultipliedGraphicFade;
struct TrainingModuleData;

// The prompt that warns about skipping ahead: start at the chosen module, or at the next
// incomplete one. Its module slots are filled by whoever opens it.
class ProgramMissOutWarningPopupPresenter : public engine::Component {
public:
    engine::Ref<engine::Button> _startHereButton;
    engine::Ref<engine::Button> _goToTheBeginning;

    std::shared_ptr<TrainingModuleData> SelectedModule;
    std::shared_ptr<TrainingModuleData> FirstModule;
    std::shared_ptr<TrainingModuleData> NextIncompletedOnQueueModule;

    void OpenSelectedModule() { Open(SelectedModule); }
    void OpenFirstModule() { Open(FirstModule); }
    void OpenNextIncompletedModule() { Open(NextIncompletedOnQueueModule); }

    // Closes the prompt, loads the module and opens the loading screen.
    static void OpenModule(engine::GameObject* prompt, const std::shared_ptr<TrainingModuleData>& module);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Open(const std::shared_ptr<TrainingModuleData>& module);

    engine::Ref<MultipliedGraphicFade> _fadeBackground;
};
