#pragma once

#include "engine/render/Mesh.h"

namespace engine {
class Camera;
}

// Sizes of an orthographic camera's view, and a quad that fills it.
class CameraHelper {
public:
    static float GetWidth(const engine::Camera& camera);
    static float GetHeight(const engine::Camera& camera);
    // Half the view's width.
    static float GetOrthographicWidth(const engine::Camera& camera);
    // A full-view quad sized by the screen's proportions.
    static engine::Mesh GetMesh(const engine::Camera& camera);
};
