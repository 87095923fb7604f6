/*
 * Declares a header that shares ownership of its module and shows the module's name; ModuleData
 * returns an empty pointer until Construct has received a module.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <memory>

namespace engine {
class Text;
}
struct TrainingModuleData;

// The header of one module's group of Proficiency tiles.
class BadgeModulePresenterV2 : public engine::Component {
public:
    engine::Ref<engine::Text> _moduleLabel;

    void Construct(std::shared_ptr<TrainingModuleData> module);
    const std::shared_ptr<TrainingModuleData>& ModuleData() const { return _moduleData; }

private:
    std::shared_ptr<TrainingModuleData> _moduleData;
};
