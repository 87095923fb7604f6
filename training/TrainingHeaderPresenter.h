#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "model/records/CompanyData.h"

#include <memory>
#include <vector>

class CarouselExpandMenuPresenter;
class TrainingPresenterV2;
struct TrainingSessionData;
struct TrainingSessionProgress;

// The header bar of the Training panel: the back buttons of the episode and mission views, the
// buttons that open the expand menu, and the menu button that leads to the programmes or the
// packages by programme type.
class TrainingHeaderPresenter : public engine::Component {
public:
    engine::Ref<engine::Button> _episodeHeaderBackButton;
    engine::Ref<engine::Button> _hamburgerButton;
    engine::Ref<engine::Button> _missionBackButton;
    engine::Ref<engine::Button> _guidelinesButton;
    engine::Ref<engine::Button> _seasonGuidelinesButton;
    engine::Ref<CarouselExpandMenuPresenter> _expandMenuPresenter;

    void Construct(const std::vector<std::shared_ptr<TrainingSessionData>>& trainingSessions,
                   const std::vector<TrainingSessionProgress>& traininigSessionProgresses,
                   TrainingPresenterV2* trainingPresenter);
    void OnClickExpandMenuButton();
    void SetActiveExpandMenu(bool isActive);
    void OnOpenGuidelinesPanel();
    CompanyData::ProgramTypeDefine ProgramType() const { return _programType; }

private:
    void RegisterEvents();
    void OnHamburger();

    engine::Ref<TrainingPresenterV2> _trainingPresenter;
    CompanyData::ProgramTypeDefine _programType{CompanyData::ProgramTypeDefine::Unknown};
    bool _registeredEvent{false};
};
