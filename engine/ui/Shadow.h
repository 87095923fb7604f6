#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector2.h"

namespace engine {

// A drop shadow under a graphic: colour and offset. Recorded only.
class Shadow : public Component {
public:
    Color effectColor() const { return _color; }
    void SetEffectColor(const Color& c) { _color = c; }
    Vector2 effectDistance() const { return _distance; }
    void SetEffectDistance(Vector2 d) { _distance = d; }
    bool useGraphicAlpha() const { return _useGraphicAlpha; }
    void SetUseGraphicAlpha(bool v) { _useGraphicAlpha = v; }

private:
    Color _color{0, 0, 0, 0.5f};
    Vector2 _distance{1, -1};
    bool _useGraphicAlpha{true};
};

} // namespace engine
