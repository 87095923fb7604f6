#pragma once

#include "engine/Component.h"

namespace engine {

// Clips descendants to the object's rectangle, as Mask does, without a graphic.
class RectMask2D : public Component {};

} // namespace engine
