#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

// Buttons of a test scene, with nothing bound to them yet.
class TestApiServices : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<engine::Button> _loadMultipleChoiceGamesButton;
    engine::Ref<engine::Button> _loadImageButton;
};
