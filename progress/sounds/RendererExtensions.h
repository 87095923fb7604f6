#pragma once

namespace engine {
class Camera;
class RectTransform;
} // namespace engine

// Whether an interface rectangle lies on the screen. Without a camera the world corners are taken
// as screen points as they are (an overlay canvas).
class RendererExtensions {
public:
    // Corners inside [0, width) x [0, height): a corner on the right or top border is outside.
    static int CountCornersVisibleFrom(const engine::RectTransform* rect, const engine::Camera* camera = nullptr);
    static bool IsFullyVisibleFrom(const engine::RectTransform* rect, const engine::Camera* camera = nullptr);
    static bool IsVisibleFrom(const engine::RectTransform* rect, const engine::Camera* camera = nullptr);
};
