#pragma once

#include "engine/render/Texture2D.h"

#include <memory>

namespace engine {

// The software framebuffer: nothing is drawn headless, so it holds what tests paint into it
// (blank otherwise), at the screen's size.
class ScreenCapture {
public:
    static Texture2D& Framebuffer();
    // A copy of the framebuffer.
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
};

} // namespace engine
