#pragma once

#include "engine/Color.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Texture2D.h"

#include <cstddef>
#include <memory>

namespace engine {

// Draws the loaded scenes into the frame buffer (a cairo image surface at the screen's size)
// when someone asks for the frame: nothing is rasterised otherwise. Each call compares what the
// scene shows with what the last frame showed and paints only the rectangles that differ; a call
// where nothing visible changed paints nothing. Per engine (Engine::Extension).
class Renderer {
public:
    // Pictures kept converted for painting, beyond which the least recently painted go.
    static constexpr size_t kSurfaceBudget = 12u << 20;
    // What shows where nothing is drawn: the screens ship no backgrounds of their own, and their
    // texts are dark by default, as on a phone's light page.
    static constexpr Color kBackdrop{238.0f / 255, 240.0f / 255, 242.0f / 255, 1};

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The current engine's renderer.
    static Renderer& Current();

    // The frame as the scene shows it now (RGBA, rows bottom to top).
    Texture2D& Frame();
    // The next frame paints everything, as after losing the picture (a window uncovered).
    void Invalidate();

    // Frames that painted anything, and the pixels the last of them painted.
    int framesDrawn() const { return _framesDrawn; }
    long long lastPaintedPixels() const { return _lastPaintedPixels; }
    // Bytes of pictures held converted for painting.
    size_t surfaceBytes() const;

private:
    struct State;
    std::unique_ptr<State> _state;
    int _framesDrawn{0};
    long long _lastPaintedPixels{0};
};

} // namespace engine
