#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>

struct ModuleProgress;
struct TrainingModuleData;

// One module row of a programme item: its name, a session bar and, with missions, a mission bar,
// drawn in the programme's theme colour. A tap raises the module for the programme item to load.
class SeasonItemPresenter : public engine::Component {
public:
    engine::Ref<engine::Button> _seasonButton;
    engine::Ref<engine::Text> _seasonNameLabel;
    // The fill images of the two bars.
    engine::Ref<engine::Image> _seasonProgress;
    engine::Ref<engine::Image> _missionProgress;

    // A missing progress shows empty bars and no mission bar.
    void Construct(const std::shared_ptr<TrainingModuleData>& moduleData,
                   const ModuleProgress* moduleProgress, const engine::Color& themeColor);
    const std::shared_ptr<TrainingModuleData>& ModuleData() const { return _moduleData; }

    // The row was tapped, with its module.
    engine::Signal<std::shared_ptr<TrainingModuleData>>& seasonSelected() { return _seasonSelected; }

private:
    engine::Signal<std::shared_ptr<TrainingModuleData>> _seasonSelected;
    std::shared_ptr<TrainingModuleData> _moduleData;
    bool _bound{false};
};
