#pragma once

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

// Textures and sprites from the screen, from files and from image bytes.
class TextureHelper {
public:
    // 1 x 1, fully transparent black.
    static std::shared_ptr<engine::Texture2D> GetTransparentPixel();
    // The whole current screen, read from (0, 0).
    static std::shared_ptr<engine::Texture2D> GetScreenshot();
    // PNG-encoded, replacing the file; false when it cannot be written.
    static bool Save(const engine::Texture2D& texture, const std::string& path);
    // None when the file is missing; bytes that do not decode leave the texture as created.
    static std::shared_ptr<engine::Texture2D> Load(const std::string& path);
    // PNG or JPEG bytes as a sprite of the whole picture (clamped wrapping); none when they do not decode.
    static std::shared_ptr<engine::Sprite> ToSprite(std::span<const uint8_t> bytes);
    // The whole texture, pivot at its centre, 100 pixels per unit.
    static std::shared_ptr<engine::Sprite> ToSprite(std::shared_ptr<engine::Texture2D> texture);
};
