/*
 * Makes textures from a single pixel, the screen or a picture file, saves them as PNG and wraps
 * them in sprites. Image bytes are decoded into a texture and then passed to the texture overload
 * of ToSprite, so both routes share one sprite layout.
 */
#include "foundation/TextureHelper.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/ui/Rect.h"
#include "platform/files/File.h"

std::shared_ptr<engine::Texture2D> TextureHelper::GetTransparentPixel()
{
    auto texture = std::make_shared<engine::Texture2D>(1, 1, engine::TextureFormat::ARGB32, false);
    texture->SetPixel(0, 0, engine::Color::clear());
    texture->Apply();
    return texture;
}

std::shared_ptr<engine::Texture2D> TextureHelper::GetScreenshot()
{
    int w = engine::Screen::width();
    int h = engine::Screen::height();
    // Sized like the screen, so the rectangle read below fills it exactly.
    auto texture = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGB24, false);
    texture->ReadPixels(engine::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, 0, 0);
    texture->Apply();
    return texture;
}

bool TextureHelper::Save(const engine::Texture2D& texture, const std::string& path)
{
    auto png = texture.EncodeToPNG();
    if (auto status = platform::File::WriteAllBytes(path, png); !status) {
        engine::Debug::LogError("Cannot save the picture: " + status.error());
        return false;
    }
    return true;
}

std::shared_ptr<engine::Texture2D> TextureHelper::Load(const std::string& path)
{
    if (!platform::File::Exists(path))
        return nullptr;
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    // A file that exists but cannot be read also yields the 2 x 2 texture, so a non-null result
    // does not prove that a picture was loaded.
    if (auto bytes = platform::File::ReadAllBytes(path))
        texture->LoadImage(*bytes);
    return texture;
}

std::shared_ptr<engine::Sprite> TextureHelper::ToSprite(std::span<const uint8_t> bytes)
{
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    if (!texture->LoadImage(bytes)) {
        engine::Debug::LogWarning("Image bytes do not decode: " + texture->lastError());
        return nullptr;
    }
    // Clamping keeps filtering at the sprite's edges from picking up pixels of the opposite side.
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    return ToSprite(std::move(texture));
}

std::shared_ptr<engine::Sprite> TextureHelper::ToSprite(std::shared_ptr<engine::Texture2D> texture)
{
    if (!texture)
        return nullptr;
    // Measured before the next line moves the texture away, since the pointer is empty after that.
    engine::Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return engine::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, 100);
}
