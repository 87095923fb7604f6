/*
 * Plays a sound on clicks of the button on the same object, connecting on enable and disconnecting
 * on disable.
 */
#include "progress/sounds/PlayButtonClickFx.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "services/audio/AudioManager.h"

void PlayButtonClickFx::OnEnable()
{
    _button = engine::Ref<engine::Button>(gameObject()->GetComponent<engine::Button>());
    if (auto* button = _button.Get())
        _clicked = button->clicked().Connect([this] { PlayClickFx(); });
}

void PlayButtonClickFx::OnDisable()
{
    // The connected lambda holds a raw `this`, so it must not outlast the enabled state.
    _clicked.Disconnect();
}

void PlayButtonClickFx::PlayClickFx()
{
    if (_audioFx)
        AudioManager::PlaySFX(_audioFx, true);
}
