#pragma once

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

// One coloured part of a ranking item and its colour in each look.
struct RankingColor {
    engine::Ref<engine::Graphic> Target;
    engine::Color NormalColor{engine::Color::white()};
    engine::Color DragColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color DropColor{0, 1, 0, 1};
    engine::Color GoodColor{0, 1, 0, 1};
    engine::Color BadColor{1, 0, 0, 1};
};
