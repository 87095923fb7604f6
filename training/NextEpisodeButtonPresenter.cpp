/*
 * Turns a press into a signal carrying the stored index plus one: built for episode 2, it emits 3.
 */
#include "training/NextEpisodeButtonPresenter.h"

#include "engine/GameObject.h"
#include "training/ClickBinding.h"

void NextEpisodeButtonPresenter::Construct(int episodeIndex)
{
    _prevEpisodeIndex = episodeIndex;
    if (!_nextEpisodeButton)
        _nextEpisodeButton = GetComponentInChildren<engine::Button>(true);
    auto* button = _nextEpisodeButton.Get();
    // Constructing again changes the index but adds no second click handler.
    if (!button || _bound)
        return;
    _bound = true;
    BindClick(button, this, &NextEpisodeButtonPresenter::OnSelectNextEpisode);
}

void NextEpisodeButtonPresenter::OnSelectNextEpisode()
{
    _nextEpisodeSelected.Emit(_prevEpisodeIndex + 1);
}
