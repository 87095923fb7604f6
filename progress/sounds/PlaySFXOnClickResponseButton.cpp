#include "progress/sounds/PlaySFXOnClickResponseButton.h"

#include "engine/GameObject.h"
#include "progress/sounds/ClickListenerButton.h"
#include "services/audio/AudioManager.h"

void PlaySFXOnClickResponseButton::OnEnable()
{
    _button = gameObject()->GetComponent<ClickListenerButton>();
    if (_button)
        _listener = _button->AddClickListener([this] { PlayClickEffect(); });
}

void PlaySFXOnClickResponseButton::OnDisable()
{
    // The button is a component of this object, so it outlives this listener's removal.
    if (_button)
        _button->RemoveClickListener(_listener);
    _button = nullptr;
}

void PlaySFXOnClickResponseButton::PlayClickEffect()
{
    AudioManager::PlaySFX(_activeFx, true);
}
