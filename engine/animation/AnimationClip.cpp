/*
 * Keeps a clip's curves as a flat list, unique by path, type and property, and works out its
 * length from their last keys on every call.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {

void AnimationClip::SetCurve(const std::string& path, const std::string& type, const std::string& property,
                             AnimationCurve curve)
{
    for (auto& b : _bindings)
        if (b.path == path && b.type == type && b.property == property) {
            b.curve = std::move(curve);
            return;
        }
    _bindings.push_back({path, type, property, std::move(curve)});
}

float AnimationClip::length() const
{
    float end = 0;
    // Curves without keys are skipped because back() on an empty vector is undefined.
    for (const auto& b : _bindings)
        if (b.curve.length() > 0)
            end = std::max(end, b.curve.keys().back().time);
    return end;
}

} // namespace engine
