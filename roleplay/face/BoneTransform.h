#pragma once

#include "engine/Quaternion.h"
#include "engine/Vector3.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {
class Transform;
}

namespace roleplay {

// One bone's local transform as ten numbers: position x, y, z, rotation x, y, z, w, scale x, y, z.
class BoneTransform {
public:
    BoneTransform() = default;
    // A face-animation bone text (position x y z, rotation w x y z, scale x y z, one blank apart),
    // mirrored on x into the engine's axes, positions times the scale factor. Any other number of
    // fields, or a field that is no number, logs an error and leaves every value 0.
    BoneTransform(std::string_view aValue, float scaleFactor = 1);
    // The object's current local position, rotation and scale.
    explicit BoneTransform(const engine::Transform& bone);
    explicit BoneTransform(const std::array<float, 10>& values) : Values(values) {}

    engine::Vector3 GetPos() const { return {Values[0], Values[1], Values[2]}; }
    engine::Quaternion GetRot() const { return {Values[3], Values[4], Values[5], Values[6]}; }
    engine::Vector3 GetScale() const { return {Values[7], Values[8], Values[9]}; }
    void Print() const;

    std::array<float, 10> Values{};
};

} // namespace roleplay
