/*
 * Wires the header's buttons and turns their clicks into signals or into opening and closing the
 * expand menu. Construct reads the programme type from the company data and then registers the
 * clicks, which happens only on the first call, while the type is read again each time. The
 * buttons must be assigned before that first call, because RegisterEvents skips the missing ones
 * and does not come back to them.
 */
#include "training/TrainingHeaderPresenter.h"

#include "model/CoreGameModel.h"
#include "services/session/PersistentService.h"
#include "training/CarouselExpandMenuPresenter.h"

void TrainingHeaderPresenter::Construct(const std::vector<std::shared_ptr<TrainingSessionData>>&,
                                        const std::vector<TrainingSessionProgress>&)
{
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
    // The actions are plain function pointers, so the lambdas passed in cannot capture; each gets
    // the header as its argument, looked up through the Ref at click time.
    auto bind = [this, self](const engine::Ref<engine::Button>& button,
                             void (*action)(TrainingHeaderPresenter&)) {
        if (auto* b = button.Get())
            b->OnClickAsObservable().TakeUntilDestroy(this).Subscribe(
                [self, action](const engine::rx::Unit&) {
                    if (auto* header = self.Get())
                        action(*header);
                });
    };
    bind(_episodeHeaderBackButton, [](TrainingHeaderPresenter& header) { header._episodeBack.Emit(); });
    bind(_missionBackButton, [](TrainingHeaderPresenter& header) { header._missionBack.Emit(); });
    bind(_guidelinesButton, [](TrainingHeaderPresenter& header) { header.OnClickExpandMenuButton(); });
    bind(_seasonGuidelinesButton, [](TrainingHeaderPresenter& header) { header.OnClickExpandMenuButton(); });
    bind(_hamburgerButton, [](TrainingHeaderPresenter& header) { header.OnHamburger(); });
}

void TrainingHeaderPresenter::OnHamburger()
{
    if (_programType == CompanyData::ProgramTypeDefine::Unknown)
        return;
    // Closing comes before the signal, so listeners run with the expand menu already shut.
    SetActiveExpandMenu(false);
    _menuOpened.Emit(_programType);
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
