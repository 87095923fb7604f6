#pragma once

#include "engine/Color.h"

namespace engine {
class GameObject;
class Graphic;
} // namespace engine

class ViewUtility {
public:
    // Fades the graphic's colour to `to` over `time` seconds; the tween lives on `target` and ends
    // with it (or with the graphic). A time of 0 or less sets the colour at once.
    static void ColorTo(engine::Graphic* graphic, engine::GameObject* target, const engine::Color& to,
                        float time);
};
