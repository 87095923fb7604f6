/*
 * Runs a two-button prompt that sends the trainee into a training module. Each button passes one
 * of the module slots to OpenModule, which hides the prompt, hands the module to the session and
 * opens the loading panel. The buttons are wired in Awake, so they must be assigned before the
 * object first becomes active.
 */
#include "training/ProgramMissOutWarningPopupPresenter.h"

#include "engine/GameObject.h"
#include "services/navigation/NavigationController.h"
#include "services/session/PersistentService.h"
#include "services/ui/widgets/MultipliedGraphicFade.h"
#include "training/ClickBinding.h"

void ProgramMissOutWarningPopupPresenter::Awake()
{
    _fadeBackground = GetComponent<MultipliedGraphicFade>();
    BindClick(_startHereButton.Get(), this, &ProgramMissOutWarningPopupPresenter::OpenSelectedModule);
    BindClick(_goToTheBeginning.Get(), this, &ProgramMissOutWarningPopupPresenter::OpenNextIncompletedModule);
}

void ProgramMissOutWarningPopupPresenter::OnEnable()
{
    if (auto* fade = _fadeBackground.Get())
        fade->Show();
}

void ProgramMissOutWarningPopupPresenter::OnDisable()
{
    if (auto* fade = _fadeBackground.Get())
        fade->Hide();
}

void ProgramMissOutWarningPopupPresenter::Open(const std::shared_ptr<TrainingModuleData>& module)
{
    OpenModule(gameObject(), module);
}

void ProgramMissOutWarningPopupPresenter::OpenModule(engine::GameObject* prompt,
                                                     const std::shared_ptr<TrainingModuleData>& module)
{
    // Switching the prompt off comes first, so it closes even when the slot is empty and the
    // method returns early.
    if (prompt)
        prompt->SetActive(false);
    // An empty slot loads nothing: nobody set the module this prompt was opened for.
    if (!module)
        return;
    if (auto* session = PersistentService::Instance())
        session->LoadTrainingModule(module);
    if (auto* navigation = NavigationController::Instance())
        navigation->OpenPanel(Category::LoadingModule, false);
}
