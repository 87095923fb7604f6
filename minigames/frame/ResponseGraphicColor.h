#pragma once

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

// One coloured part of an answer tile and its colour in each look.
struct ResponseGraphicColor {
    engine::Ref<engine::Graphic> Target;
    engine::Color NormalColor{engine::Color::white()};
    engine::Color DisableColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color SelectedColor{engine::Color::white()};
    engine::Color GoodColor{0, 1, 0, 1};
    engine::Color BadColor{1, 0, 0, 1};
};
