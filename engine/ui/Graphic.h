#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector2.h"

#include <memory>

namespace engine {

class Canvas;
class Material;
class RectTransform;

// Something drawn on a canvas: a colour, a material, and whether it catches pointer hits.
class Graphic : public Component {
public:
    Color color() const { return _color; }
    virtual void SetColor(const Color& c) { _color = c; }
    float alpha() const { return _color.a; }
    void SetAlpha(float a) { SetColor(_color.WithAlpha(a)); }
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }
    const std::shared_ptr<Material>& material() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> m) { _material = std::move(m); }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Colour alpha times the alpha of the enabled canvas groups above.
    float EffectiveAlpha() const;
    // Whether a pointer at the world point (screen pixels) hits this graphic's shape.
    virtual bool Raycast(Vector2 world) const;

    // Headless: nothing to redraw; kept so callers can ask for it.
    void SetAllDirty() { ++_dirtyCount; }
    void SetVerticesDirty() { ++_dirtyCount; }
    int dirtyCount() const { return _dirtyCount; }

private:
    Color _color{Color::white()};
    bool _raycastTarget{true};
    std::shared_ptr<Material> _material;
    int _dirtyCount{0};
};

} // namespace engine
