#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

#include <string>

// The older game tile: a tap loads the scene it names at once.
class MinigamePresenter : public engine::Component {
public:
    static constexpr const char* kLogTag = "MinigamePresenter";

    engine::Ref<engine::Button> _minigameButton;
    std::string _minigameName;

    void OnButtonMiniGamePressInTraining();

protected:
    void Start() override;
};
