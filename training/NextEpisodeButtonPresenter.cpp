#include "training/NextEpisodeButtonPresenter.h"

#include "training/TrainingPresenterV2.h"

void NextEpisodeButtonPresenter::Construct(int episodeIndex, TrainingPresenterV2* trainingPresenter)
{
    _prevEpisodeIndex = episodeIndex;
    _trainingPresenter = trainingPresenter;
    if (!_nextEpisodeButton)
        _nextEpisodeButton = GetComponentInChildren<engine::Button>(true);
    auto* button = _nextEpisodeButton.Get();
    if (!button || _bound)
        return;
    _bound = true;
    engine::Ref<NextEpisodeButtonPresenter> self{this};
    button->OnClickAsObservable().TakeUntilDestroy(button).Subscribe([self](const engine::rx::Unit&) {
        if (auto* presenter = self.Get())
            presenter->OnSelectNextEpisode();
    });
}

void NextEpisodeButtonPresenter::OnSelectNextEpisode()
{
    auto* training = _trainingPresenter.Get();
    if (!training)
        return;
    training->HiddenAllEpisodes();
    training->ShowEpisode(_prevEpisodeIndex + 1, SlideTransition::None);
}
