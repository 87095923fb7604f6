#include "training/TrainingHeaderPresenter.h"

#include "engine/Debug.h"
#include "model/CoreGameModel.h"
#include "services/navigation/NavigationController.h"
#include "services/scenes/ScenesManager.h"
#include "services/session/PersistentService.h"
#include "training/CarouselExpandMenuPresenter.h"
#include "training/TrainingPresenterV2.h"

void TrainingHeaderPresenter::Construct(const std::vector<std::shared_ptr<TrainingSessionData>>&,
                                        const std::vector<TrainingSessionProgress>&,
                                        TrainingPresenterV2* trainingPresenter)
{
    _trainingPresenter = trainingPresenter;
    auto* session = PersistentService::Instance();
    auto core = session ? session->GetCoreGameModel() : nullptr;
    const CompanyData* company = core ? core->GetCompanyData() : nullptr;
    _programType = company ? company->GetProgramType() : CompanyData::ProgramTypeDefine::Unknown;
    RegisterEvents();
}

void TrainingHeaderPresenter::RegisterEvents()
{
    if (_registeredEvent)
        return;
    _registeredEvent = true;
    engine::Ref<TrainingHeaderPresenter> self{this};
    auto bind = [this, self](const engine::Ref<engine::Button>& button,
                             void (*action)(TrainingHeaderPresenter&)) {
        if (auto* b = button.Get())
            b->OnClickAsObservable().TakeUntilDestroy(this).Subscribe(
                [self, action](const engine::rx::Unit&) {
                    if (auto* header = self.Get())
                        action(*header);
                });
    };
    bind(_episodeHeaderBackButton, [](TrainingHeaderPresenter& header) {
        engine::Debug::Log("Show season (module) and fade episode");
        if (auto* training = header._trainingPresenter.Get()) {
            training->ShowSeason();
            training->HiddenEpisode();
        }
        if (auto* scenes = ScenesManager::Instance())
            scenes->SetCurrentPanel("Training", "", "", -2, -1);
    });
    bind(_missionBackButton, [](TrainingHeaderPresenter& header) {
        if (auto* training = header._trainingPresenter.Get())
            training->ShowMission(SlideTransition::Out);
    });
    bind(_guidelinesButton, [](TrainingHeaderPresenter& header) { header.OnClickExpandMenuButton(); });
    bind(_seasonGuidelinesButton, [](TrainingHeaderPresenter& header) { header.OnClickExpandMenuButton(); });
    bind(_hamburgerButton, [](TrainingHeaderPresenter& header) { header.OnHamburger(); });
}

void TrainingHeaderPresenter::OnHamburger()
{
    auto* navigation = NavigationController::Instance();
    auto* scenes = ScenesManager::Instance();
    switch (_programType) {
    case CompanyData::ProgramTypeDefine::Foundation:
        SetActiveExpandMenu(false);
        if (navigation)
            navigation->OpenPanel(Category::Program, false);
        if (scenes)
            scenes->SetCurrentPanel("Program", std::nullopt, std::nullopt, -1, -1);
        return;
    case CompanyData::ProgramTypeDefine::Pilot:
        SetActiveExpandMenu(false);
        if (navigation)
            navigation->OpenPanel(Category::MorePackage, false);
        if (scenes)
            scenes->SetCurrentPanel("MorePackage", std::nullopt, std::nullopt, -1, -1);
        return;
    case CompanyData::ProgramTypeDefine::Unknown:
        return;
    }
}

void TrainingHeaderPresenter::OnClickExpandMenuButton()
{
    if (auto* menu = _expandMenuPresenter.Get())
        SetActiveExpandMenu(!menu->gameObject()->activeSelf());
}

void TrainingHeaderPresenter::SetActiveExpandMenu(bool isActive)
{
    if (auto* menu = _expandMenuPresenter.Get())
        menu->gameObject()->SetActive(isActive);
}

void TrainingHeaderPresenter::OnOpenGuidelinesPanel()
{
    CarouselExpandMenuPresenter::OpenGuidelines();
}
