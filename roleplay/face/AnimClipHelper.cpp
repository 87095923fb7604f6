/*
 * Collects keyframes for one bone in ten curves and binds them to a shared animation clip. The
 * curves are reused from bone to bone, so they must be reset before each one and bound before the
 * next reset.
 */
#include "roleplay/face/AnimClipHelper.h"

namespace roleplay {

namespace {
// Same order as Curves() and the values given to AddKeys; they are paired by index alone.
constexpr const char* kProperties[10] = {
    "localPosition.x", "localPosition.y", "localPosition.z", "localRotation.x", "localRotation.y",
    "localRotation.z", "localRotation.w", "localScale.x",    "localScale.y",    "localScale.z"};
} // namespace

// The clip must not be null, as it is used at once.
AnimClipHelper::AnimClipHelper(std::shared_ptr<engine::AnimationClip> clip) : animclip(std::move(clip))
{
    animclip->SetLegacy(true);
}

std::array<engine::AnimationCurve*, 10> AnimClipHelper::Curves()
{
    return {&curvePosX, &curvePosY, &curvePosZ,   &curveRotX,   &curveRotY,
            &curveRotZ, &curveRotW, &curveScaleX, &curveScaleY, &curveScaleZ};
}

// Without this reset, the previous bone's keys would carry over.
void AnimClipHelper::PreAddKeys()
{
    for (auto* c : Curves())
        *c = engine::AnimationCurve();
}

void AnimClipHelper::AddKeys(float t, const std::array<float, 10>& values)
{
    auto curves = Curves();
    for (size_t i = 0; i < 10; ++i)
        curves[i]->AddKey(engine::Keyframe{t, values[i], 0, 0});
}

void AnimClipHelper::PostAddKeys(const std::string& objectRelativePath)
{
    auto curves = Curves();
    for (size_t i = 0; i < 10; ++i)
        animclip->SetCurve(objectRelativePath, engine::CurveBinding::kTransform, kProperties[i], *curves[i]);
}

} // namespace roleplay
