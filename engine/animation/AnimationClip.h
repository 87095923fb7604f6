#pragma once

#include "engine/animation/AnimationCurve.h"

#include <string>
#include <vector>

namespace engine {

// What a curve of a clip drives: a property of the transform of the object at `path` below the
// player's object ("" is that object itself), or a float field of a component there.
struct CurveBinding {
    static constexpr const char* kTransform = "Transform";

    std::string path;
    // `kTransform`, or the `IAnimatedFields::animatedTypeName` of the component.
    std::string type;
    // "localPosition.x" ... "localScale.z" for the transform, else the field name.
    std::string property;
    AnimationCurve curve;
};

// Curves over time for the legacy clip player. Its length is the latest last key of its curves
// (0 without curves).
class AnimationClip {
public:
    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    bool legacy() const { return _legacy; }
    void SetLegacy(bool v) { _legacy = v; }

    // Adds a binding, replacing one to the same path, type and property.
    void SetCurve(const std::string& path, const std::string& type, const std::string& property,
                  AnimationCurve curve);
    const std::vector<CurveBinding>& bindings() const { return _bindings; }
    float length() const;

private:
    std::string _name;
    bool _legacy{false};
    std::vector<CurveBinding> _bindings;
};

} // namespace engine
