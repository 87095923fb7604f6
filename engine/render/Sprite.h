#pragma once

#include "engine/Vector2.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Rect.h"

#include <memory>
#include <string>

namespace engine {

// A region of a texture with a pivot (fractions of the region) and a pixel density.
class Sprite {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100);
    // A sprite that only stands for a picture of this size (tests, missing assets).
    static std::shared_ptr<Sprite> Placeholder(std::string name, int width, int height);

    const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    const Rect& rect() const { return _rect; }
    Vector2 pivot() const { return _pivot; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }

private:
    std::shared_ptr<Texture2D> _texture;
    Rect _rect{};
    Vector2 _pivot{0.5f, 0.5f};
    float _pixelsPerUnit{100};
    std::string _name;
};

} // namespace engine
