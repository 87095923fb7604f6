#pragma once

#include "engine/animation/AnimationClip.h"

#include <array>
#include <memory>
#include <string>

namespace roleplay {

// Builds a clip of bone curves, one bone at a time: PreAddKeys, AddKeys per time, PostAddKeys.
class AnimClipHelper {
public:
    explicit AnimClipHelper(std::shared_ptr<engine::AnimationClip> clip);

    void PreAddKeys();
    // A key with zero tangents on each of the ten curves (values in `BoneTransform` order).
    void AddKeys(float t, const std::array<float, 10>& values);
    // Binds the ten curves to the transform of the object at that path below the character.
    void PostAddKeys(const std::string& objectRelativePath);

    std::shared_ptr<engine::AnimationClip> animclip;
    engine::AnimationCurve curvePosX, curvePosY, curvePosZ;
    engine::AnimationCurve curveRotX, curveRotY, curveRotZ, curveRotW;
    engine::AnimationCurve curveScaleX, curveScaleY, curveScaleZ;

private:
    std::array<engine::AnimationCurve*, 10> Curves();
};

} // namespace roleplay
