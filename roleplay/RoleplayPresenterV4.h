#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "roleplay/SceneExit.h"

#include <vector>

namespace engine {
class GameObject;
}
class RoleplayConversationControllerV4;

// The mission scene's header: the task's name, the close button and the pause popup, whose quit
// leaves for "Main" without sending anything. The popup covers the screen; it halts nothing. A
// project that cannot be played shows the asset error popup instead, whose Close leaves too.
class RoleplayPresenterV4 : public engine::Component {
public:
    engine::Ref<engine::Text> _headerGameName;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::GameObject> _gamePausePopup;
    engine::Ref<engine::Button> _gamePauseQuitButton;
    engine::Ref<engine::Button> _gamePauseResumeButton;
    // Shown when the conversation project cannot be played; its button leaves for "Main".
    engine::Ref<engine::GameObject> _assetErrorPopup;
    engine::Ref<engine::Button> _assetErrorCloseButton;
    engine::Ref<RoleplayConversationControllerV4> _conversationController;

    void OnQuitGame();

protected:
    void Start() override;

private:
    void ShowPausePopup(bool show);

    roleplay::SceneExit _exit;
    std::vector<engine::Connection> _buttons;
};
