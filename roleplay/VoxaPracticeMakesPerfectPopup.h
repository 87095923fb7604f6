#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "roleplay/SceneExit.h"

#include <vector>

class MultipliedGraphicFade;

// The practise-first popup of the role-play: practise first returns to "Main" with the choice
// remembered, try again now plays the role-play again. Its dimmed background fades with it.
class VoxaPracticeMakesPerfectPopup : public engine::Component {
public:
    engine::Ref<engine::Button> _practiceFirstButton;
    engine::Ref<engine::Button> _tryAgainNowButton;

    void GoToEpisode();
    void TryAgainRoleplay();
    void RegistryEventHandler();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Ref<MultipliedGraphicFade> _fadeBackground;
    std::vector<engine::Connection> _buttons;
    // A second tap while the scene loads does not load it again.
    roleplay::SceneExit _exit;
};
