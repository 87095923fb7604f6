/*
 * Passes a touch on a feature card on as its MatchId.
 */
#include "minigames/games/matching/FeatureMatch.h"

void FeatureMatch::OnPointerDown(engine::PointerEventData&)
{
    if (Takes())
        OnFeaturePress.Raise(MatchId);
}
