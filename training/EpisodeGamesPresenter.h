#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "minigames/MiniGamePresenterV2.h"

#include <memory>
#include <vector>

struct GameData;
struct TrainingSessionData;
struct TrainingSessionProgress;

// The game list under the carousel for one session: a tile per game other than the role-play,
// and a next-episode button once the role-play is passed, whose press it raises for the
// carousel. Shown for the selected episode only.
class EpisodeGamesPresenter : public engine::Component {
public:
    engine::Prefab _gamePrefab;
    engine::Prefab _nextEpisodePrefab;
    engine::Ref<engine::Transform> _gamesRoot;
    engine::Prefab _gameSelectedHighlightPrefab;
    engine::Ref<engine::GameObject> _gameSelectedHighlightCached;

    // A missing session progress counts as nothing played.
    void Construct(const std::shared_ptr<TrainingSessionData>& trainingSession,
                   const TrainingSessionProgress* trainingSessionProgress, int episodeIndex,
                   int episodeIndexMax);
    void Show(bool beShown);
    void HighlightQuickPlayableGame(const std::shared_ptr<GameData>& game);

    std::vector<MiniGamePresenterV2*> Games() const;
    engine::GameObject* NextEpisodeButton() const { return _nextEpisodeGo.Get(); }
    // The next-episode button was pressed, with the index of the episode to show.
    engine::Signal<int>& nextEpisodeSelected() { return _nextEpisodeSelected; }

private:
    void TakeOwnParts();

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::LayoutElement> _layoutElement;
    std::vector<engine::Ref<MiniGamePresenterV2>> _games;
    engine::Ref<engine::GameObject> _nextEpisodeGo;
    engine::Signal<int> _nextEpisodeSelected;
    engine::Connection _nextEpisodePressed;
};
