/*
 * Builds the list of games for one session and shows or hides it as a whole. Construct hides the
 * list, makes a tile for each game that is not the role-play and, if the role-play is passed and a
 * later episode exists, adds the next-episode button. That button's press is passed on through the
 * presenter's own signal, so listeners need not know the button. Tiles are held by Ref, and the
 * methods that walk them skip those that are gone.
 */
#include "training/EpisodeGamesPresenter.h"

#include "engine/Lifetime.h"
#include "engine/rx/FrameStreams.h"
#include "model/records/TrainingSessionData.h"
#include "model/records/TrainingSessionProgress.h"
#include "training/NextEpisodeButtonPresenter.h"

namespace {

// Null means either no session progress or no record for this game. A found pointer refers into
// the caller's progress object and lives no longer than it.
const GameProgress* FindGameProgress(const TrainingSessionProgress* progress, int64_t gameId)
{
    if (!progress)
        return nullptr;
    for (const auto& game : progress->GameProgresses)
        if (game.GameId == gameId)
            return &game;
    return nullptr;
}

} // namespace

// Looks up only what is not yet set. Show calls it each time, so Show does not depend on any
// earlier setup.
void EpisodeGamesPresenter::TakeOwnParts()
{
    if (!_canvasGroup)
        _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!_layoutElement)
        _layoutElement = GetComponent<engine::LayoutElement>();
}

void EpisodeGamesPresenter::Construct(const std::shared_ptr<TrainingSessionData>& trainingSession,
                                      const TrainingSessionProgress* trainingSessionProgress,
                                      int episodeIndex, int episodeIndexMax)
{
    // Comes before the null check, so the list is hidden even when there is no session to build
    // from.
    Show(false);
    if (!trainingSession)
        return;
    auto rolePlay = trainingSession->SimsGame();
    const GameProgress* rolePlayProgress =
        rolePlay ? FindGameProgress(trainingSessionProgress, rolePlay->DatabaseId) : nullptr;
    // Without an assigned root the tiles become children of this object itself.
    engine::Transform* root = _gamesRoot ? _gamesRoot.Get() : transform();
    for (const auto& game : trainingSession->Games) {
        if (!game || (rolePlay && game->DatabaseId == rolePlay->DatabaseId))
            continue;
        const GameProgress* progress = FindGameProgress(trainingSessionProgress, game->DatabaseId);
        auto* tile = engine::Instantiate<MiniGamePresenterV2>(_gamePrefab, root);
        if (!tile)
            continue;
        tile->Construct(game, game->Name, progress && progress->IsPlayed(),
                        progress ? static_cast<float>(progress->HighestScore) : 0.0f, true);
        _games.emplace_back(tile);
    }
    // The comparison is strict: with episodeIndexMax 4, episode 3 can get the button and episode 4
    // cannot, as no episode follows it.
    if (episodeIndex < episodeIndexMax && rolePlayProgress && rolePlayProgress->IsPassed()) {
        if (auto* next = engine::Instantiate<NextEpisodeButtonPresenter>(_nextEpisodePrefab, root)) {
            next->Construct(episodeIndex);
            _nextEpisodeGo = next->gameObject();
            engine::Ref<EpisodeGamesPresenter> self{this};
            _nextEpisodePressed = next->nextEpisodeSelected().Connect([self](int nextIndex) {
                if (auto* games = self.Get())
                    games->_nextEpisodeSelected.Emit(nextIndex);
            });
        }
    }
}

// Hides through the canvas group and layout element and leaves the object active. Transparency
// alone would leave invisible tiles that still take taps, so interaction and raycasts are switched
// off with it.
void EpisodeGamesPresenter::Show(bool beShown)
{
    TakeOwnParts();
    if (auto* group = _canvasGroup.Get()) {
        group->SetAlpha(beShown ? 1.0f : 0.0f);
        group->SetInteractable(beShown);
        group->SetBlocksRaycasts(beShown);
    }
    // A hidden list takes no room.
    if (auto* layout = _layoutElement.Get())
        layout->SetIgnoreLayout(!beShown);
}

void EpisodeGamesPresenter::HighlightQuickPlayableGame(const std::shared_ptr<GameData>& game)
{
    for (const auto& ref : _games) {
        auto* tile = ref.Get();
        // Compares the shared pointers, not the ids, so the caller must pass the same GameData
        // object the tile was built with.
        if (!tile || tile->TrainingGameData() != game)
            continue;
        engine::Ref<engine::GameObject> marker = _gameSelectedHighlightCached;
        engine::Ref<engine::Transform> tileTransform{tile->transform()};
        // The tile's position is read when the timer fires, 0.1 seconds later, and not now. Only
        // its height is used: a tile at y -240 puts the marker at (0, -240, 0).
        engine::rx::Timer(0.1).TakeUntilDestroy(this).Subscribe([marker, tileTransform](int64_t) {
            auto* m = marker.Get();
            auto* t = tileTransform.Get();
            if (m && t)
                m->transform()->SetLocalPosition({0, t->localPosition().y, 0});
        });
        return;
    }
}

// Destroyed tiles are left out, so a position in the result need not match the order number of the
// game in the session.
std::vector<MiniGamePresenterV2*> EpisodeGamesPresenter::Games() const
{
    std::vector<MiniGamePresenterV2*> out;
    for (const auto& ref : _games)
        if (auto* tile = ref.Get())
            out.push_back(tile);
    return out;
}
