/*
 * Works out an orthographic camera's view sizes and a quad from orthographicSize, which is half
 * the view's height.
 */
#include "foundation/CameraHelper.h"

#include "engine/Application.h"
#include "engine/render/Camera.h"

float CameraHelper::GetWidth(const engine::Camera& camera)
{
    return 2.0f * camera.orthographicSize() * camera.aspect();
}

float CameraHelper::GetHeight(const engine::Camera& camera)
{
    return 2.0f * camera.orthographicSize();
}

float CameraHelper::GetOrthographicWidth(const engine::Camera& camera)
{
    return camera.orthographicSize() * camera.aspect();
}

engine::Mesh CameraHelper::GetMesh(const engine::Camera& camera)
{
    float h = camera.orthographicSize();
    float w = h * static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    engine::Mesh mesh;
    mesh.vertices = {{-w, -h, 0}, {-w, h, 0}, {w, -h, 0}, {w, h, 0}};
    mesh.uv = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    // Both triangles wind clockwise with x to the right and y up, so the two halves face the same
    // way.
    mesh.triangles = {0, 1, 2, 3, 2, 1};
    return mesh;
}
