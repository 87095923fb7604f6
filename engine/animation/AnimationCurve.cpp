/*
 * Builds keyed curves and evaluates them with cubic Hermite interpolation. The constructor and
 * both AddKey overloads keep the keys in time order, which the binary searches in AddKey and
 * Evaluate rely on. A flag per key records whether its tangents are automatic, and Smooth
 * recomputes just those when a neighbour arrives.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys))
{
    // The stable sort leaves keys of equal time in the order they were given.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    _autoTangents.assign(_keys.size(), false);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    float span = timeEnd - timeStart;
    // Two keys at the same time get slope 0 instead of a division by zero.
    float slope = span != 0 ? (valueEnd - valueStart) / span : 0;
    return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value)
{
    return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

int AnimationCurve::AddKey(const Keyframe& key)
{
    // upper_bound places the new key after existing keys of the same time.
    auto at = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    auto inserted = _keys.insert(at, key);
    int index = static_cast<int>(inserted - _keys.begin());
    _autoTangents.insert(_autoTangents.begin() + index, false);
    return index;
}

int AnimationCurve::AddKey(float time, float value)
{
    int index = AddKey(Keyframe{time, value, 0, 0});
    _autoTangents[static_cast<size_t>(index)] = true;
    // The new key changes the slopes of both neighbours too; Smooth ignores indices outside the
    // curve and keys with given tangents.
    for (int i = index - 1; i <= index + 1; ++i)
        Smooth(i);
    return index;
}

void AnimationCurve::Smooth(int index)
{
    if (index < 0 || index >= length() || !_autoTangents[static_cast<size_t>(index)])
        return;
    auto slope = [this](int a, int b) {
        const Keyframe& ka = _keys[static_cast<size_t>(a)];
        const Keyframe& kb = _keys[static_cast<size_t>(b)];
        float span = kb.time - ka.time;
        return span > 0 ? (kb.value - ka.value) / span : 0.0f;
    };
    int before = index > 0 ? index - 1 : index;
    int after = index + 1 < length() ? index + 1 : index;
    float s = before == after ? 0.0f : slope(before, after);
    Keyframe& k = _keys[static_cast<size_t>(index)];
    k.inTangent = k.outTangent = s;
}

float AnimationCurve::Evaluate(float time) const
{
    if (_keys.empty())
        return 0;
    if (time <= _keys.front().time)
        return _keys.front().value;
    if (time >= _keys.back().time)
        return _keys.back().value;
    // The checks above leave a time strictly inside the curve, so right is neither the first key
    // nor the end and right - 1 is valid.
    auto right = std::upper_bound(_keys.begin(), _keys.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *right;
    const Keyframe& k0 = *(right - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0)
        return k1.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time, so they are scaled by dt. With flat keys (0, 0) and
    // (2, 4), time 1 gives s = 0.5, h01 = 0.5 and the result 2.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

} // namespace engine
