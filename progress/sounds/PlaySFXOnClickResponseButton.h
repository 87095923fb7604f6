#pragma once

#include "engine/Component.h"

#include <memory>

class ClickListenerButton;
struct AudioObject;

// The click sound of an answer button on the same object, while enabled.
class PlaySFXOnClickResponseButton : public engine::Component {
public:
    std::shared_ptr<AudioObject> _activeFx;

    void PlayClickEffect();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ClickListenerButton* _button{nullptr};
    int _listener{0};
};
