#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "model/records/CompanyData.h"

#include <memory>
#include <vector>

class CarouselExpandMenuPresenter;
struct TrainingSessionData;
struct TrainingSessionProgress;

// The header bar of the Training panel: the back buttons of the episode and mission views, the
// buttons that open the expand menu, and the menu button that leads to the programmes or the
// packages by programme type. It opens and closes its expand menu itself and raises the rest for
// the panel to act on.
class TrainingHeaderPresenter : public engine::Component {
public:
    engine::Ref<engine::Button> _episodeHeaderBackButton;
    engine::Ref<engine::Button> _hamburgerButton;
    engine::Ref<engine::Button> _missionBackButton;
    engine::Ref<engine::Button> _guidelinesButton;
    engine::Ref<engine::Button> _seasonGuidelinesButton;
    engine::Ref<CarouselExpandMenuPresenter> _expandMenuPresenter;

    void Construct(const std::vector<std::shared_ptr<TrainingSessionData>>& trainingSessions,
                   const std::vector<TrainingSessionProgress>& traininigSessionProgresses);
    void OnClickExpandMenuButton();
    void SetActiveExpandMenu(bool isActive);
    void OnOpenGuidelinesPanel();
    CompanyData::ProgramTypeDefine ProgramType() const { return _programType; }

    // The episode view's back button: back to the module.
    engine::Signal<>& episodeBack() { return _episodeBack; }
    // The mission view's back button.
    engine::Signal<>& missionBack() { return _missionBack; }
    // The menu button, with the expand menu closed; only for a known programme type.
    engine::Signal<CompanyData::ProgramTypeDefine>& menuOpened() { return _menuOpened; }

private:
    void RegisterEvents();
    void OnHamburger();

    engine::Signal<> _episodeBack;
    engine::Signal<> _missionBack;
    engine::Signal<CompanyData::ProgramTypeDefine> _menuOpened;
    CompanyData::ProgramTypeDefine _programType{CompanyData::ProgramTypeDefine::Unknown};
    bool _registeredEvent{false};
};
