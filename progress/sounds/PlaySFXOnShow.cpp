/*
 * Requests its sound from the audio manager whenever the component is enabled.
 */
#include "progress/sounds/PlaySFXOnShow.h"

#include "services/audio/AudioManager.h"

void PlaySFXOnShow::OnEnable()
{
    AudioManager::PlaySFX(sfxObject, true);
}
