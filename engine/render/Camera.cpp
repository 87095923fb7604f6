#include "engine/render/Camera.h"

#include "engine/Application.h"
#include "engine/GameObject.h"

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
    if (_aspect > 0)
        return _aspect;
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    float unitsToPixels = _orthographicSize > 0 ? static_cast<float>(pixelHeight()) / (2 * _orthographicSize) : 1;
    Vector3 rel = transform()->InverseTransformPoint(world);
    return {pixelWidth() / 2.0f + rel.x * unitsToPixels, pixelHeight() / 2.0f + rel.y * unitsToPixels, rel.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const
{
    float pixelsToUnits = pixelHeight() > 0 ? 2 * _orthographicSize / static_cast<float>(pixelHeight()) : 1;
    Vector3 rel{(screen.x - pixelWidth() / 2.0f) * pixelsToUnits, (screen.y - pixelHeight() / 2.0f) * pixelsToUnits,
                screen.z};
    return transform()->TransformPoint(rel);
}

} // namespace engine
