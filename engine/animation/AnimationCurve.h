#pragma once

#include <vector>

namespace engine {

// One key of a curve: a value at a time, with the slopes on either side.
struct Keyframe {
    float time{0};
    float value{0};
    float inTangent{0};
    float outTangent{0};
};

// A curve set in a scene, evaluated by time: cubic Hermite between keys (the left key's out-slope,
// the right key's in-slope), held at the first and last values outside them; 0 without keys.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // Flat at both ends.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }
    // Keeps the keys ordered by time; returns the new key's index.
    int AddKey(const Keyframe& key);
    // A key with automatic smooth tangents: an inner key takes the slope between its two
    // neighbours, an end key the slope towards its one neighbour. Neighbours added this way are
    // smoothed again as keys arrive; keys with given tangents keep theirs.
    int AddKey(float time, float value);
    float Evaluate(float time) const;

private:
    void Smooth(int index);

    std::vector<Keyframe> _keys;
    std::vector<bool> _autoTangents; // per key, parallel to _keys
};

} // namespace engine
