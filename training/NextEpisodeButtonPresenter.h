#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

class TrainingPresenterV2;

// The button at the end of a game list that moves on to the following episode.
class NextEpisodeButtonPresenter : public engine::Component {
public:
    engine::Ref<engine::Button> _nextEpisodeButton;

    void Construct(int episodeIndex, TrainingPresenterV2* trainingPresenter);
    void OnSelectNextEpisode();

private:
    int _prevEpisodeIndex{-1};
    engine::Ref<TrainingPresenterV2> _trainingPresenter;
    bool _bound{false};
};
