#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>

struct ActionLearningItemModel;

// One action-learning module: its name and thumbnail; a tap raises it for the panel to choose.
class ActionLearningItemPresenter : public engine::Component {
public:
    engine::Ref<engine::Image> _thumbnail;
    engine::Ref<engine::Text> _name;

    void Construct(std::shared_ptr<ActionLearningItemModel> module);
    const std::shared_ptr<ActionLearningItemModel>& Module() const { return _module; }

    // The row was tapped, with its module.
    engine::Signal<std::shared_ptr<ActionLearningItemModel>>& moduleSelected() { return _moduleSelected; }

private:
    void RegistryEventHandler();

    engine::Signal<std::shared_ptr<ActionLearningItemModel>> _moduleSelected;
    std::shared_ptr<ActionLearningItemModel> _module;
    // Turns true when the tap is connected and is never reset.
    bool _bound{false};
};
