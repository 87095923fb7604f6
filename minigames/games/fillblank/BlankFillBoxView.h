#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

// One border of a blank and its colour in each look; all zero unless the scene sets them.
struct BlankFillColor {
    engine::Ref<engine::Graphic> Target;
    engine::Color NormalColor{0, 0, 0, 0};
    engine::Color HighlightColor{0, 0, 0, 0};
};

// The box drawn for a blank of the sentence, with a normal and a highlighted look. It carries the
// blank's drop list; the game owns what lies in it.
class BlankFillBoxView : public engine::Component {
public:
    BlankFillColor _normalBolder;
    BlankFillColor _highlightBolder;
    bool IsHighlighted{false};

    void PlayNormalEffect(float time);
    void PlayHighlightEffect(float time);
};
