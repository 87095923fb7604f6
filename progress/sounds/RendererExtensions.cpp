/*
 * Projects the corners of an interface rectangle to screen points and counts those on the screen;
 * both visibility tests only compare that count.
 */
#include "progress/sounds/RendererExtensions.h"

#include "engine/Application.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

int RendererExtensions::CountCornersVisibleFrom(const engine::RectTransform* rect, const engine::Camera* camera)
{
    // A null rectangle counts 0 corners, so both tests answer false.
    if (!rect)
        return 0;
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    int visible = 0;
    for (const auto& corner : rect->GetWorldCorners()) {
        const engine::Vector3 point = camera ? camera->WorldToScreenPoint(corner) : corner;
        // On a screen 1080 wide, x = 0 and x = 1079.5 count, while x = 1080 does not.
        if (point.x >= 0 && point.x < width && point.y >= 0 && point.y < height)
            ++visible;
    }
    return visible;
}

bool RendererExtensions::IsFullyVisibleFrom(const engine::RectTransform* rect, const engine::Camera* camera)
{
    return CountCornersVisibleFrom(rect, camera) == 4;
}

bool RendererExtensions::IsVisibleFrom(const engine::RectTransform* rect, const engine::Camera* camera)
{
    return CountCornersVisibleFrom(rect, camera) > 0;
}
