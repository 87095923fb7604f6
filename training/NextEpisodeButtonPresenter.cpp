/*
 * Binds a button once and, on a click, hides all episodes before showing the one after the stored
 * index.
 */
#include "training/NextEpisodeButtonPresenter.h"

#include "training/ClickBinding.h"
#include "training/TrainingPresenterV2.h"

void NextEpisodeButtonPresenter::Construct(int episodeIndex, TrainingPresenterV2* trainingPresenter)
{
    _prevEpisodeIndex = episodeIndex;
    _trainingPresenter = trainingPresenter;
    if (!_nextEpisodeButton)
        _nextEpisodeButton = GetComponentInChildren<engine::Button>(true);
    auto* button = _nextEpisodeButton.Get();
    // A repeated Construct still updates the index and the presenter, but a second binding would
    // make one click run the handler twice.
    if (!button || _bound)
        return;
    _bound = true;
    BindClick(button, this, &NextEpisodeButtonPresenter::OnSelectNextEpisode);
}

void NextEpisodeButtonPresenter::OnSelectNextEpisode()
{
    auto* training = _trainingPresenter.Get();
    if (!training)
        return;
    training->HiddenAllEpisodes();
    training->ShowEpisode(_prevEpisodeIndex + 1, SlideTransition::None);
}
