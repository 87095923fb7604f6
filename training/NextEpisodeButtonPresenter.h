#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/Button.h"

// The button at the end of a game list that moves on to the following episode: it raises the
// next episode's index for the carousel to show.
class NextEpisodeButtonPresenter : public engine::Component {
public:
    engine::Ref<engine::Button> _nextEpisodeButton;

    void Construct(int episodeIndex);
    void OnSelectNextEpisode();

    // The button was pressed, with the index of the episode after the one whose list holds it.
    engine::Signal<int>& nextEpisodeSelected() { return _nextEpisodeSelected; }

private:
    int _prevEpisodeIndex{-1};
    engine::Signal<int> _nextEpisodeSelected;
    bool _bound{false};
};
