#pragma once

#include "engine/render/Texture2D.h"

#include <memory>

namespace engine {

// The screen as drawn: each read brings the renderer's frame up to date first (see Renderer).
class ScreenCapture {
public:
    static Texture2D& Framebuffer();
    // A copy of the framebuffer.
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
};

} // namespace engine
