/*
 * Swaps the music to the hint theme on enable and to the shop theme on disable, whatever played
 * before.
 */
#include "progress/sounds/PlayHintThemeSong.h"

#include "engine/Debug.h"
#include "services/audio/AudioManager.h"

void PlayHintThemeSong::OnEnable()
{
    engine::Debug::Log("[PlayHintThemeSong] hint theme");
    AudioManager::SwapMusic(_hintPopupThemeSong);
}

void PlayHintThemeSong::OnDisable()
{
    AudioManager::SwapMusic(_bikeShopThemeSong);
}
