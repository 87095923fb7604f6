#pragma once

#include "engine/ui/EventHandlers.h"
#include "minigames/games/matching/MatchCard.h"

// A feature card: a touch-down links the selected benefit to it; it reports the pointer entering
// and leaving it, also while untouchable, which is how a drag from a benefit finds it.
class FeatureMatch : public MatchCard,
                     public engine::IPointerDownHandler,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler {
public:
    MatchResponse OnFeaturePress;
    MatchResponse OnFeatureEnter;
    MatchResponse OnFeatureExit;

    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerEnter(engine::PointerEventData&) override { OnFeatureEnter.Raise(MatchId); }
    void OnPointerExit(engine::PointerEventData&) override { OnFeatureExit.Raise(MatchId); }
};
