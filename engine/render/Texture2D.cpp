/*
 * Holds pixels as four bytes each, bottom row first, whatever the format. SetPixel, LoadImage and
 * ReadPixels raise _revision, by which SurfaceCache notices that its converted copy is stale.
 * Picture files run top to bottom, so LoadImage and EncodeToPNG flip the rows, while ReadPixels
 * copies from the equally bottom-up framebuffer without a flip.
 */
#include "engine/render/Texture2D.h"

#include "engine/GameObject.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Rect.h"

#include <algorithm>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _format(format), _mipChain(mipChain),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0)
{}

// The byte offset of a pixel, with coordinates outside the texture wrapped or clamped. In a 4 x 4
// texture (-1, 1) gives (1 * 4 + 3) * 4 = 28 when wrapping and 16 when clamping. Needs a texture
// that is not empty, so callers check first.
size_t Texture2D::Index(int x, int y) const
{
    auto place = [this](int v, int size) {
        if (_wrapMode == TextureWrapMode::Clamp)
            return std::clamp(v, 0, size - 1);
        // The remainder of a negative number is negative or zero in C++, hence the correction.
        int m = v % size;
        return m < 0 ? m + size : m;
    };
    return (static_cast<size_t>(place(y, _height)) * static_cast<size_t>(_width) +
            static_cast<size_t>(place(x, _width))) *
           4;
}

void Texture2D::SetPixel(int x, int y, const Color& c)
{
    if (_pixels.empty())
        return;
    auto b = Color32::From(c);
    size_t i = Index(x, y);
    ++_revision;
    _pixels[i] = b.r;
    _pixels[i + 1] = b.g;
    _pixels[i + 2] = b.b;
    _pixels[i + 3] = _format == TextureFormat::RGB24 ? 255 : b.a;
}

Color Texture2D::GetPixel(int x, int y) const
{
    if (_pixels.empty())
        return Color::clear();
    size_t i = Index(x, y);
    return Color32{_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]}.ToColor();
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes)
{
    if (bytes.empty()) {
        _lastError = "empty image data";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, which the row size below
    // relies on. The texture's fields are untouched until decoding succeeds, so a failed load
    // keeps the old picture.
    unsigned char* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        _lastError = std::string("not a PNG or JPEG image: ") + (reason ? reason : "unknown");
        return false;
    }
    _width = w;
    _height = h;
    // Picture files store rows top to bottom; textures keep them bottom to top.
    size_t row = static_cast<size_t>(w) * 4;
    _pixels.resize(row * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        std::copy_n(data + row * static_cast<size_t>(h - 1 - y), row,
                    _pixels.data() + row * static_cast<size_t>(y));
    stbi_image_free(data);
    ++_revision;
    _lastError.clear();
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const
{
    std::vector<uint8_t> out;
    if (_width == 0 || _height == 0)
        return out;
    size_t row = static_cast<size_t>(_width) * 4;
    std::vector<uint8_t> topDown(_pixels.size());
    for (int y = 0; y < _height; ++y)
        std::copy_n(_pixels.data() + row * static_cast<size_t>(_height - 1 - y), row,
                    topDown.data() + row * static_cast<size_t>(y));
    // Appends each piece it is given, so the output is complete however the writer splits it.
    auto sink = [](void* context, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(context);
        auto* p = static_cast<uint8_t*>(data);
        v->insert(v->end(), p, p + size);
    };
    stbi_write_png_to_func(sink, &out, _width, _height, 4, topDown.data(), _width * 4);
    return out;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY)
{
    // Fetching the framebuffer may paint a frame first.
    const auto& fb = ScreenCapture::Framebuffer();
    const auto& from = fb.rgba();
    int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    for (int y = 0; y < static_cast<int>(source.height); ++y) {
        int ty = destY + y;
        if (ty < 0 || ty >= _height)
            continue;
        for (int x = 0; x < static_cast<int>(source.width); ++x) {
            int tx = destX + x;
            if (tx < 0 || tx >= _width)
                continue;
            int fx = sx + x, fy = sy + y;
            if (fx < 0 || fy < 0 || fx >= fb.width() || fy >= fb.height()) {
                // Outside the framebuffer, its own wrap mode decides which pixel is read.
                SetPixel(tx, ty, fb.GetPixel(fx, fy));
                continue;
            }
            // A run of pixels inside both pictures copies at once.
            int run = std::min({static_cast<int>(source.width) - x, _width - tx, fb.width() - fx});
            std::copy_n(from.data() + fb.Index(fx, fy), static_cast<size_t>(run) * 4,
                        _pixels.data() + Index(tx, ty));
            if (_format == TextureFormat::RGB24)
                for (int i = 0; i < run; ++i)
                    _pixels[Index(tx + i, ty) + 3] = 255;
            // The loop's own increment adds the last step.
            x += run - 1;
        }
    }
    ++_revision;
}

} // namespace engine
