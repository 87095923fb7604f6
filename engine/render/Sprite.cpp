/*
 * Builds sprites in two ways, over a texture or from just a name and a size.
 */
#include "engine/render/Sprite.h"

#include "engine/GameObject.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit)
{
    auto s = std::make_shared<Sprite>();
    // The name is read before the move below empties the pointer.
    if (texture)
        s->_name = texture->name();
    s->_texture = std::move(texture);
    s->_rect = rect;
    s->_pivot = pivot;
    // Zero, negative and NaN densities all become 100, so the stored one is positive.
    s->_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return s;
}

std::shared_ptr<Sprite> Sprite::Placeholder(std::string name, int width, int height)
{
    auto s = std::make_shared<Sprite>();
    s->_name = std::move(name);
    s->_rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    return s;
}

} // namespace engine
