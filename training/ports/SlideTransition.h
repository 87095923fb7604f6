#pragma once

#include <cstdint>

// How a training panel's view comes and goes.
enum class SlideTransition : int32_t { None = 0, In = 1, Out = 2, Fade = 3 };
