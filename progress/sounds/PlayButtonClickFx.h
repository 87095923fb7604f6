#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"

#include <memory>

namespace engine {
class Button;
}
struct AudioObject;

// The click sound of the button on the same object, while enabled.
class PlayButtonClickFx : public engine::Component {
public:
    std::shared_ptr<AudioObject> _audioFx;

    void PlayClickFx();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::Button> _button;
    engine::Connection _clicked;
};
