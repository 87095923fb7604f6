#pragma once

#include "engine/Vector2.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Rect.h"

#include <memory>
#include <string>

namespace engine {

// A region of a texture with a pivot (fractions of the region) and a pixel density. A sliced
// image keeps the border's strips at their own size and stretches the middle.
class Sprite {
public:
    // Pixels of the region, from each edge.
    struct Border {
        float left{0}, bottom{0}, right{0}, top{0};
        bool operator==(const Border&) const = default;
    };

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100);
    // A sprite that only stands for a picture of this size (tests, missing assets).
    static std::shared_ptr<Sprite> Placeholder(std::string name, int width, int height);

    const std::shared_ptr<Texture2D>& texture() const { return _texture; }
    const Rect& rect() const { return _rect; }
    Vector2 pivot() const { return _pivot; }
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    const Border& border() const { return _border; }
    // Set while the sprite is made, before anything shows it.
    void SetBorder(Border b) { _border = b; }
    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }

private:
    std::shared_ptr<Texture2D> _texture;
    Rect _rect{};
    Vector2 _pivot{0.5f, 0.5f};
    float _pixelsPerUnit{100};
    Border _border;
    std::string _name;
};

} // namespace engine
