/*
 * Declares the row component that ties one shared module to the panel that made it. The panel is
 * held through a Ref, and the tap handler checks it before use.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>

class ActionLearningPresenter;
struct ActionLearningItemModel;

// One action-learning module: its name and thumbnail; a tap chooses it.
class ActionLearningItemPresenter : public engine::Component {
public:
    engine::Ref<engine::Image> _thumbnail;
    engine::Ref<engine::Text> _name;

    void Construct(ActionLearningPresenter* owner, std::shared_ptr<ActionLearningItemModel> module);
    const std::shared_ptr<ActionLearningItemModel>& Module() const { return _module; }

private:
    void RegistryEventHandler();

    engine::Ref<ActionLearningPresenter> _owner;
    std::shared_ptr<ActionLearningItemModel> _module;
    // Turns true when the tap is connected and is never reset.
    bool _bound{false};
};
