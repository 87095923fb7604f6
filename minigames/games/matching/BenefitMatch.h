#pragma once

#include "engine/ui/EventHandlers.h"
#include "minigames/games/matching/MatchCard.h"

// A benefit card: a touch-down selects it, and a drag from it finds its feature. A drag that
// began while the card was touchable reports its end even after the game made it untouchable.
class BenefitMatch : public MatchCard,
                     public engine::IPointerDownHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    bool IsDragging{false};
    MatchResponse OnSelect;
    MatchResponse OnBenefitBeginDrag;
    MatchResponse OnBenefitEndDrag;

    void OnPointerDown(engine::PointerEventData&) override;
    void OnBeginDrag(engine::PointerEventData&) override;
    void OnDrag(engine::PointerEventData&) override {}
    void OnEndDrag(engine::PointerEventData&) override;
};
