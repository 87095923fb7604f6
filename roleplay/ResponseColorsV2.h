#pragma once

#include "engine/Color.h"
#include "engine/render/Sprite.h"

#include <memory>

// How an answer button with a grade icon looks once its answer is picked, for one grade.
struct ResponseColorsV2 {
    engine::Color radioBorderColor{engine::Color::white()};
    engine::Color radioFillColor{engine::Color::white()};
    engine::Color buttonResponseColor{engine::Color::white()};
    std::shared_ptr<engine::Sprite> iconResponse;
};
