/*
 * Wires the two buttons once in Awake and ties the background fade to the component being enabled.
 * SelectedModule has to be set before the leave button is pressed, because OpenSelectedModule
 * hands it on as it stands.
 */
#include "training/VoxaLeavingSoSoonPopup.h"

#include "engine/GameObject.h"
#include "model/CoreGameModel.h"
#include "services/navigation/NavigationController.h"
#include "services/session/PersistentService.h"
#include "services/ui/widgets/MultipliedGraphicFade.h"
#include "training/ClickBinding.h"
#include "training/ProgramMissOutWarningPopupPresenter.h"

void VoxaLeavingSoSoonPopup::Awake()
{
    _fadeBackground = GetComponent<MultipliedGraphicFade>();
    BindClick(_leaveButton.Get(), this, &VoxaLeavingSoSoonPopup::OpenSelectedModule);
    BindClick(_keepPlayingButton.Get(), this, &VoxaLeavingSoSoonPopup::BackToPreviousModule);
}

void VoxaLeavingSoSoonPopup::OnEnable()
{
    if (auto* fade = _fadeBackground.Get())
        fade->Show();
}

void VoxaLeavingSoSoonPopup::OnDisable()
{
    if (auto* fade = _fadeBackground.Get())
        fade->Hide();
}

void VoxaLeavingSoSoonPopup::OpenSelectedModule()
{
    ProgramMissOutWarningPopupPresenter::OpenModule(gameObject(), SelectedModule);
}

void VoxaLeavingSoSoonPopup::BackToPreviousModule()
{
    // The popup closes whatever the session holds. Training is opened only when the core model
    // reports the current module's download as done; without a session, a model or that download,
    // closing is all that happens.
    gameObject()->SetActive(false);
    auto* session = PersistentService::Instance();
    auto core = session ? session->GetCoreGameModel() : nullptr;
    if (core && core->IsDownloadCurrentModuleDone())
        if (auto* navigation = NavigationController::Instance())
            navigation->OpenPanel(Category::Training, false);
}
