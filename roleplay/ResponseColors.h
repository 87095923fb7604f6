#pragma once

#include "engine/Color.h"

// How an answer button looks once its answer is picked, for one grade.
struct ResponseColors {
    engine::Color radioBorderColor{engine::Color::white()};
    engine::Color radioFillColor{engine::Color::white()};
    engine::Color buttonResponseColor{engine::Color::white()};
};
