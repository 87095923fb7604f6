/*
 * Plays one of two sounds on a pointer click, chosen by whether the button on the same object is
 * interactable and enabled at that moment.
 */
#include "progress/sounds/PlaySFXOnClick.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "services/audio/AudioManager.h"

void PlaySFXOnClick::OnEnable()
{
    thisButton = engine::Ref<engine::Button>(gameObject()->GetComponent<engine::Button>());
}

std::shared_ptr<AudioObject> PlaySFXOnClick::ChosenSound() const
{
    auto* button = thisButton.Get();
    // An object without a button counts as active.
    if (!button || (button->interactable() && button->enabled()))
        return activeSFXObject;
    return inactiveSFXObject;
}

void PlaySFXOnClick::OnPointerClick(engine::PointerEventData&)
{
    if (auto sound = ChosenSound())
        AudioManager::PlaySFX(sound, true);
}
