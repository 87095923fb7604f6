#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>

class ProgramItemPresenter;
struct ModuleProgress;
struct TrainingModuleData;

// One module row of a programme item: its name, a session bar and, with missions, a mission bar.
class SeasonItemPresenter : public engine::Component {
public:
    engine::Ref<engine::Button> _seasonButton;
    engine::Ref<engine::Text> _seasonNameLabel;
    // The fill images of the two bars.
    engine::Ref<engine::Image> _seasonProgress;
    engine::Ref<engine::Image> _missionProgress;

    // A missing progress shows empty bars and no mission bar.
    void Construct(ProgramItemPresenter* programOwner, const std::shared_ptr<TrainingModuleData>& moduleData,
                   const ModuleProgress* moduleProgress);
    const std::shared_ptr<TrainingModuleData>& ModuleData() const { return _moduleData; }

private:
    engine::Ref<ProgramItemPresenter> _owner;
    std::shared_ptr<TrainingModuleData> _moduleData;
    bool _bound{false};
};
