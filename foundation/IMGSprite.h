#pragma once

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "foundation/Singleton.h"

#include <memory>
#include <string>

// Sprites from image files, pivot at the bottom left.
class IMGSprite : public Singleton<IMGSprite> {
public:
    // None when the file is missing or its bytes do not decode.
    std::shared_ptr<engine::Texture2D> LoadTexture(const std::string& FilePath);
    std::shared_ptr<engine::Sprite> LoadNewSprite(const std::string& FilePath, float PixelsPerUnit = 100.0f);
};
