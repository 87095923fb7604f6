/*
 * Forwards to the current engine's Renderer, so both calls throw std::logic_error when no engine
 * runs.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/render/Renderer.h"

namespace engine {

Texture2D& ScreenCapture::Framebuffer()
{
    return Renderer::Current().Frame();
}

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture()
{
    return std::make_shared<Texture2D>(Framebuffer());
}

} // namespace engine
