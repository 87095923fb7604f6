/*
 * Shrinks screen pictures and counts the pixels in which two of them differ. A fresh screen goes
 * through Shrunk and then Compare against a stored picture from ReadPng, or to WritePng when
 * Regenerating says so. Compare only counts; the verdict is left to Difference.
 */
#include "tests/render/GoldenPicture.h"

#include "platform/files/File.h"

#include <cstdlib>
#include <cstring>

namespace golden {

engine::Texture2D Shrunk(const engine::Texture2D& picture)
{
    const int w = picture.width() / kShrink, h = picture.height() / kShrink;
    engine::Texture2D out(w, h);
    const auto& from = picture.rgba();
    auto to = out.EditPixels();
    const size_t stride = static_cast<size_t>(picture.width()) * 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kShrink; ++dy)
                    for (int dx = 0; dx < kShrink; ++dx)
                        sum += from[static_cast<size_t>(y * kShrink + dy) * stride +
                                    static_cast<size_t>(x * kShrink + dx) * 4 + static_cast<size_t>(c)];
                // Adding half the block's size rounds to nearest: with 16 pixels, a sum of 23
                // gives 1 and 24 gives 2.
                to[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 +
                   static_cast<size_t>(c)] =
                    static_cast<uint8_t>((sum + kShrink * kShrink / 2) / (kShrink * kShrink));
            }
    return out;
}

Difference Compare(const engine::Texture2D& a, const engine::Texture2D& b)
{
    Difference d;
    d.pixels = static_cast<long long>(a.width()) * a.height();
    // Differing stays 0 here, so callers must not judge by the count alone.
    if (a.width() != b.width() || a.height() != b.height()) {
        d.sizesDiffer = true;
        return d;
    }
    const auto& p = a.rgba();
    const auto& q = b.rgba();
    // Alpha is ignored, and the break counts a pixel once however many channels differ. A
    // difference of 48 passes, 49 counts.
    for (size_t i = 0; i < p.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int{p[i + c]} - int{q[i + c]}) > kChannelTolerance) {
                ++d.differing;
                break;
            }
    return d;
}

std::unique_ptr<engine::Texture2D> ReadPng(const std::string& path)
{
    auto bytes = platform::File::ReadAllBytes(path);
    if (!bytes)
        return nullptr;
    // The 1 x 1 size is a placeholder until the image is loaded.
    auto picture = std::make_unique<engine::Texture2D>(1, 1);
    if (!picture->LoadImage(*bytes))
        return nullptr;
    return picture;
}

bool WritePng(const std::string& path, const engine::Texture2D& picture)
{
    return platform::File::WriteAllBytes(path, picture.EncodeToPNG()).ok();
}

bool Regenerating()
{
    const char* flag = std::getenv("VOXLA_REGENERATE_GOLDEN");
    // Only exactly "1" switches it on.
    return flag && std::strcmp(flag, "1") == 0;
}

} // namespace golden
