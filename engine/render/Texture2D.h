#pragma once

#include "engine/Color.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Rect;

enum class TextureFormat { ARGB32, RGBA32, RGB24 };
enum class TextureWrapMode { Repeat, Clamp };

// A picture held in memory as 8-bit RGBA, rows bottom to top (as read back from a screen).
class Texture2D {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    int width() const { return _width; }
    int height() const { return _height; }
    TextureFormat format() const { return _format; }
    bool mipChain() const { return _mipChain; }
    TextureWrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(TextureWrapMode m) { _wrapMode = m; }
    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }

    // Out-of-range coordinates are clamped (wrap mode clamp) or wrapped.
    void SetPixel(int x, int y, const Color&);
    Color GetPixel(int x, int y) const;
    void Apply()
    {
        ++_applyCount;
        ++_revision;
    }
    int applyCount() const { return _applyCount; }
    // Changes with every change of the pixels, so whoever copied them can tell.
    uint64_t revision() const { return _revision; }

    // Decodes PNG or JPEG bytes and takes the picture's size. False on bytes that are no picture:
    // the texture is then unchanged and lastError() says why.
    bool LoadImage(std::span<const uint8_t> bytes);
    const std::string& lastError() const { return _lastError; }
    std::vector<uint8_t> EncodeToPNG() const;

    // Copies a rectangle of the software framebuffer (screen pixels) to (destX, destY).
    void ReadPixels(const Rect& source, int destX, int destY);

    const std::vector<uint8_t>& rgba() const { return _pixels; }
    // The same pixels for a writer that fills many at once; counts as a change.
    std::span<uint8_t> EditPixels()
    {
        ++_revision;
        return _pixels;
    }

private:
    size_t Index(int x, int y) const;

    int _width{0};
    int _height{0};
    TextureFormat _format{TextureFormat::RGBA32};
    bool _mipChain{false};
    TextureWrapMode _wrapMode{TextureWrapMode::Repeat};
    std::string _name;
    std::vector<uint8_t> _pixels;
    std::string _lastError;
    int _applyCount{0};
    uint64_t _revision{0};
};

} // namespace engine
