#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/EventHandlers.h"

#include <memory>

namespace engine {
class Button;
}
struct AudioObject;

// A click sound for any clicked object. It hears the pointer click itself, so a button that does
// not take the click still sounds, with the inactive sound.
class PlaySFXOnClick : public engine::Component, public engine::IPointerClickHandler {
public:
    std::shared_ptr<AudioObject> activeSFXObject;
    std::shared_ptr<AudioObject> inactiveSFXObject;

    // The sound a click plays now; none when that sound is not set.
    std::shared_ptr<AudioObject> ChosenSound() const;
    void OnPointerClick(engine::PointerEventData&) override;

protected:
    void OnEnable() override;

private:
    engine::Ref<engine::Button> thisButton;
};
