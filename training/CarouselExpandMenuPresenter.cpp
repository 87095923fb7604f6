/*
 * Runs a small menu whose two buttons open a guidelines or notes panel and then hide the menu, by
 * deactivating its own game object; OnClick toggles that same object. Services are looked up at
 * each use and skipped when absent, so a click still closes the menu with none of them there.
 */
#include "training/CarouselExpandMenuPresenter.h"

#include "model/CoreGameModel.h"
#include "services/navigation/NavigationController.h"
#include "services/scenes/ScenesManager.h"
#include "services/session/PersistentService.h"
#include "training/ClickBinding.h"

void CarouselExpandMenuPresenter::Awake()
{
    // Guards against a second call, which would bind the handlers again.
    if (_bound)
        return;
    _bound = true;
    BindClick(_guidesButton.Get(), this, &CarouselExpandMenuPresenter::OnGuidesButtonClick);
    BindClick(_notesButton.Get(), this, &CarouselExpandMenuPresenter::OnNotesButtonClick);
}

void CarouselExpandMenuPresenter::OnClick()
{
    gameObject()->SetActive(!gameObject()->activeSelf());
}

void CarouselExpandMenuPresenter::OpenGuidelines()
{
    auto* session = PersistentService::Instance();
    auto core = session ? session->GetCoreGameModel() : nullptr;
    if (!core)
        return;
    auto current = core->CurrentTrainingModule();
    // May be null; the panel opens all the same and the tooltip step is skipped.
    auto module = current ? core->FindModuleById(current->DatabaseId) : nullptr;
    const bool guidelines =
        core->currentGuidelinesVersion == model::CoreGameModel::GuidelinesVersion::Guidelines;
    const Category category = guidelines ? Category::Guidelines : Category::Briefs;
    if (auto* navigation = NavigationController::Instance())
        navigation->OpenPanel(category, false);
    if (auto* scenes = ScenesManager::Instance())
        scenes->SetCurrentPanel(guidelines ? "Guidelines" : "Briefs", std::nullopt, std::nullopt, -1, -1);
    // Moves the state from 1 to 2 and leaves other values alone, so opening the panel again does
    // not change it.
    if (module && module->IsShowAlertTheGuidelinesToolTip() == 1)
        module->SetIsShowAlertTheGuidelinesToolTip(2);
}

void CarouselExpandMenuPresenter::OnGuidesButtonClick()
{
    OpenGuidelines();
    DeactiveExpandMenu();
}

void CarouselExpandMenuPresenter::OnNotesButtonClick()
{
    if (auto* navigation = NavigationController::Instance())
        navigation->OpenPanel(Category::Notes, false);
    DeactiveExpandMenu();
}

void CarouselExpandMenuPresenter::DeactiveExpandMenu()
{
    gameObject()->SetActive(false);
}
