#include "engine/render/ScreenCapture.h"

#include "engine/GameObject.h"
#include "engine/Application.h"
#include "engine/Engine.h"

#include <stdexcept>

namespace engine {

namespace {
struct FramebufferState {
    std::unique_ptr<Texture2D> texture;
};
} // namespace

Texture2D& ScreenCapture::Framebuffer()
{
    Engine* e = Engine::Current();
    if (!e)
        throw std::logic_error("no engine runs");
    auto& state = e->Extension<FramebufferState>();
    if (!state.texture || state.texture->width() != Screen::width() ||
        state.texture->height() != Screen::height())
        state.texture = std::make_unique<Texture2D>(Screen::width(), Screen::height());
    return *state.texture;
}

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture()
{
    return std::make_shared<Texture2D>(Framebuffer());
}

} // namespace engine
