#pragma once

#include "engine/animation/AnimationClip.h"

#include <memory>
#include <string>

namespace engine {

enum class AnimationBlendMode { Blend, Additive };
// Once stops at the end; ClampForever holds the last sample and stays playing.
enum class WrapMode { Once, Loop, ClampForever };

// One named clip of a legacy clip player with its playback settings.
class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
        : _name(std::move(name)), _clip(std::move(clip))
    {}

    const std::string& name() const { return _name; }
    const std::shared_ptr<AnimationClip>& clip() const { return _clip; }
    float length() const { return _clip ? _clip->length() : 0; }

    int layer() const { return _layer; }
    void SetLayer(int l) { _layer = l; }
    AnimationBlendMode blendMode() const { return _blendMode; }
    void SetBlendMode(AnimationBlendMode m) { _blendMode = m; }
    WrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(WrapMode m) { _wrapMode = m; }
    float weight() const { return _weight; }
    void SetWeight(float w) { _weight = w; }
    bool enabled() const { return _enabled; }
    void SetEnabled(bool e) { _enabled = e; }
    float speed() const { return _speed; }
    void SetSpeed(float s) { _speed = s; }
    float time() const { return _time; }
    void SetTime(float t) { _time = t; }

    // Time over length, and speed over length (0 for a clip without length).
    float normalizedTime() const { return length() > 0 ? _time / length() : 0; }
    void SetNormalizedTime(float t) { _time = t * length(); }
    float normalizedSpeed() const { return length() > 0 ? _speed / length() : 0; }
    void SetNormalizedSpeed(float s) { _speed = s * length(); }

private:
    friend class Animation;

    std::string _name;
    std::shared_ptr<AnimationClip> _clip;
    int _layer{0};
    AnimationBlendMode _blendMode{AnimationBlendMode::Blend};
    WrapMode _wrapMode{WrapMode::Once};
    float _weight{1};
    bool _enabled{false};
    float _speed{1};
    float _time{0};
};

} // namespace engine
