/*
 * Loads an image file into a texture and wraps it in a sprite; a failed read or decode comes back
 * as null through both methods.
 */
#include "foundation/IMGSprite.h"

#include "engine/ui/Rect.h"
#include "platform/files/File.h"

std::shared_ptr<engine::Texture2D> IMGSprite::LoadTexture(const std::string& FilePath)
{
    auto bytes = platform::File::ReadAllBytes(FilePath);
    if (!bytes)
        return nullptr;
    // Created at 276 x 276; decoding takes the picture's own size.
    auto texture = std::make_shared<engine::Texture2D>(276, 276);
    if (!texture->LoadImage(*bytes))
        return nullptr;
    return texture;
}

std::shared_ptr<engine::Sprite> IMGSprite::LoadNewSprite(const std::string& FilePath, float PixelsPerUnit)
{
    auto texture = LoadTexture(FilePath);
    if (!texture)
        return nullptr;
    // Must be built before the texture is moved from on the next line, and after decoding, so that
    // it covers the whole picture.
    engine::Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return engine::Sprite::Create(std::move(texture), whole, {0, 0}, PixelsPerUnit);
}
