/*
 * Lifts the icons of chosen tiles by giving each its own sorting canvas, and takes those canvases
 * away on closing. HighlightMinigames records the tiles it raised, and CloseCoachMark walks that
 * record, empties it and hides the object. The close button, bound in Awake, runs the same
 * CloseCoachMark that other code may call.
 */
#include "minigames/MiniGameCoachMarkPresenter.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/ui/Canvas.h"
#include "minigames/MiniGamePresenterV2.h"
#include "model/records/GameData.h"

void MiniGameCoachMarkPresenter::Awake()
{
    engine::Ref<MiniGameCoachMarkPresenter> self{this};
    if (auto* close = _closeButton.Get())
        close->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
            if (self)
                self->CloseCoachMark();
        });
}

void MiniGameCoachMarkPresenter::HighlightMinigames(const std::vector<MiniGamePresenterV2*>& miniGames)
{
    for (auto* tile : miniGames) {
        if (!tile || !tile->TrainingGameData() || tile->TrainingGameData()->IsSimulation3D())
            continue;
        auto* icon = tile->HighlightedIcon();
        if (!icon)
            continue;
        // An icon that already has a canvas is reused, so raising a tile again adds no second one.
        auto* layer = icon->GetComponent<engine::Canvas>();
        if (!layer)
            layer = icon->AddComponent<engine::Canvas>();
        layer->SetOverrideSorting(true);
        layer->SetSortingOrder(kSortingOrder);
        _highlightMiniGames.emplace_back(tile);
    }
}

void MiniGameCoachMarkPresenter::CloseCoachMark()
{
    // A tile, its icon or the canvas may have gone since the raise, so every step is checked.
    for (auto& ref : _highlightMiniGames)
        if (auto* tile = ref.Get())
            if (auto* icon = tile->HighlightedIcon())
                if (auto* layer = icon->GetComponent<engine::Canvas>())
                    engine::DestroyImmediate(layer);
    _highlightMiniGames.clear();
    gameObject()->SetActive(false);
}
