/*
 * Holds a bone's local pose as ten floats: position x y z, rotation x y z w, scale x y z. It is
 * read either from a text value, which is reordered and mirrored, or from a live transform, which
 * is taken as it is.
 */
#include "roleplay/face/BoneTransform.h"

#include "engine/Debug.h"
#include "engine/Transform.h"
#include "roleplay/face/FaceAnimationFile.h"

#include <sstream>

namespace roleplay {

BoneTransform::BoneTransform(std::string_view aValue, float scaleFactor)
{
    auto fields = SplitAtEveryWhitespace(aValue);
    if (fields.size() != 10) {
        engine::Debug::LogError("Error in XML.  A reference boen has only this many values:" +
                                std::to_string(fields.size()));
        engine::Debug::LogError(std::string(aValue));
        return;
    }
    // Parsed into a local array first, so a bad field never leaves Values half filled. With
    // scaleFactor 2, "1 2 3 0.5 0.1 0.2 0.3 1 1 1" gives position -2 4 6, rotation -0.1 0.2 0.3
    // 0.5 and scale 1 1 1; scaleFactor touches only the position.
    std::array<float, 10> f{};
    for (size_t i = 0; i < 10; ++i) {
        auto n = ParseFaceNumber(fields[i]);
        if (!n) {
            engine::Debug::LogError("Error in XML.  A bone value is not a number: " + std::string(aValue));
            return;
        }
        f[i] = *n;
    }
    // File: position x y z, rotation w x y z, scale x y z; x is mirrored.
    Values = {-f[0] * scaleFactor,
              f[1] * scaleFactor,
              f[2] * scaleFactor,
              -f[4],
              f[5],
              f[6],
              f[3],
              f[7],
              f[8],
              f[9]};
}

BoneTransform::BoneTransform(const engine::Transform& bone)
{
    const auto& p = bone.localPosition();
    const auto& r = bone.localRotation();
    const auto& s = bone.localScale();
    Values = {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z};
}

void BoneTransform::Print() const
{
    std::ostringstream out;
    // Writes the half-open range from..to, with commas only between values.
    auto join = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            out << (i > from ? ", " : "") << Values[i];
    };
    out << "( ";
    join(0, 3);
    out << ") (";
    join(3, 7);
    out << ") (";
    join(7, 10);
    out << ")";
    engine::Debug::Log(out.str());
}

} // namespace roleplay
