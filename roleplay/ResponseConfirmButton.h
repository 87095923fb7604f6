#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "platform/dialogue/Response.h"

#include <memory>

namespace dialogue {
class DialogueScreenBase;
class ResponseButton;
} // namespace dialogue

// The pictures of a button at rest and in its other states.
struct ButtonSpriteState {
    std::shared_ptr<engine::Sprite> normalSprite;
    engine::SpriteState spriteState;
};

// A button of a yes/no menu: its pictures follow the answer ("YCR" yes, "NCR" no, in any case)
// and a tap confirms the answer at once.
class ResponseConfirmButton : public engine::Component {
public:
    static constexpr const char* kTAG = "ResponseButtonPresenterV4";

    engine::Ref<engine::Button> _responeConfirmButton;
    ButtonSpriteState _yesButtonState;
    ButtonSpriteState _noButtonState;

    void InitButtonColor();
    void OnConfirmedResponse();

protected:
    void Start() override;

private:
    void SetState(const ButtonSpriteState& state);

    engine::Ref<dialogue::ResponseButton> _responseController;
    engine::Ref<dialogue::DialogueScreenBase> _target;
    dialogue::Response _response;
    engine::Connection _clicked;
};
