/*
 * Turns touches and drags on a benefit card into events that carry its MatchId, which the
 * presenter uses as a list index.
 */
#include "minigames/games/matching/BenefitMatch.h"

void BenefitMatch::OnPointerDown(engine::PointerEventData&)
{
    if (Takes())
        OnSelect.Raise(MatchId);
}

void BenefitMatch::OnBeginDrag(engine::PointerEventData&)
{
    if (!Takes())
        return;
    IsDragging = true;
    OnBenefitBeginDrag.Raise(MatchId);
}

void BenefitMatch::OnEndDrag(engine::PointerEventData&)
{
    if (WasDone)
        return;
    IsDragging = false;
    OnBenefitEndDrag.Raise(MatchId);
}
