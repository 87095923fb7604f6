/*
 * Holds the stateless steps of drawing an animated line; the charts keep the points and the
 * progress themselves.
 */
#include "training/summary/ChartLine.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

void ChartLine::Animate(engine::Component* owner, engine::Vector2 from, engine::Vector2 to, float duration,
                        std::function<void(const engine::Vector2&)> step, std::function<void()> done)
{
    engine::tween::TweenOptions options;
    options.time = duration;
    options.ease = engine::tween::EaseType::Linear;
    engine::tween::Tween::Value<engine::Vector2>(owner->gameObject(), from, to, options, std::move(step),
                                                 std::move(done));
}

bool ChartLine::IsMarkedPoint(const std::vector<engine::Vector2>& points, engine::Vector2 point)
{
    // Needs exact equality: with points (0,0) and (10,5), the value (10,5) is marked but (5,2.5)
    // on the way is not. The size check comes first because begin() + 1 is invalid on an empty
    // list.
    return points.size() > 1 && std::find(points.begin() + 1, points.end(), point) != points.end();
}

void ChartLine::PlaceMarker(const engine::Prefab& marker, engine::GameObject* group, engine::Vector2 point)
{
    if (!group || !marker)
        return;
    // The point is used as a position within the group, so the group has to share the line's
    // coordinates.
    if (auto* placed = engine::Instantiate(marker, group->transform()))
        if (auto* rect = dynamic_cast<engine::RectTransform*>(placed->transform()))
            rect->SetAnchoredPosition(point);
}
