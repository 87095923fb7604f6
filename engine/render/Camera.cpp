/*
 * Converts between world points and pixels for a camera that looks at the centre of its target or
 * the screen. Both directions go through the camera's local space and share one scale, so they
 * undo each other.
 */
#include "engine/render/Camera.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Vector2.h"

namespace engine {

Camera* Camera::main()
{
    for (GameObject* go : GameObject::FindGameObjectsWithTag(kMainCameraTag))
        if (auto* c = go->GetComponent<Camera>(); c && c->isActiveAndEnabled())
            return c;
    return nullptr;
}

int Camera::pixelWidth() const
{
    return _target ? _target->width() : Screen::width();
}

int Camera::pixelHeight() const
{
    return _target ? _target->height() : Screen::height();
}

float Camera::aspect() const
{
    // A positive set aspect wins over the target's shape; with no height the ratio falls back to
    // 1.
    if (_aspect > 0)
        return _aspect;
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

namespace {
// Pixels per world unit on each axis: the view is 2 x orthographicSize high and aspect times that
// wide, stretched over the pixel rectangle.
Vector2 PixelsPerUnit(const Camera& c)
{
    // At size 5 on 1920 by 1080 both axes get 108 pixels per unit. A set aspect of 1 would give
    // 192 across and stretch the picture.
    float size = c.orthographicSize() > 0 ? c.orthographicSize() : 1;
    float aspect = c.aspect() > 0 ? c.aspect() : 1;
    float x = static_cast<float>(c.pixelWidth()) / (2 * size * aspect);
    float y = static_cast<float>(c.pixelHeight()) / (2 * size);
    return {x > 0 ? x : 1, y > 0 ? y : 1}; // no pixels: keep the mapping invertible
}
} // namespace

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    Vector2 ppu = PixelsPerUnit(*this);
    Vector3 rel = transform()->InverseTransformPoint(world);
    // The z value is the depth in the camera's local space, which ScreenToWorldPoint expects back.
    return {pixelWidth() / 2.0f + rel.x * ppu.x, pixelHeight() / 2.0f + rel.y * ppu.y, rel.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const
{
    Vector2 ppu = PixelsPerUnit(*this);
    Vector3 rel{(screen.x - pixelWidth() / 2.0f) / ppu.x, (screen.y - pixelHeight() / 2.0f) / ppu.y,
                screen.z};
    return transform()->TransformPoint(rel);
}

} // namespace engine
