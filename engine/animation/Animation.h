#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/animation/AnimationState.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Transform;

// The legacy clip player: named states sampled once per frame in the `Animation` frame phase
// (after the tweens, before LateUpdate). Each enabled state's time advances by speed x dt, then its
// curves are evaluated at the wrapped time. Blend states are mixed by layer, lowest first, each by
// its weight over what lies below; additive states then add weight x (sample - first-key sample)
// to positions, scales and fields, and turn rotations by the weighted difference rotation.
// Transform properties start each frame from their rest value (as first met), fields from their
// current value; only properties some enabled state drives are written. Deactivating the object
// stops every state; activating it again restarts none.
class Animation : public Component {
public:
    ~Animation() override;

    // Adds the clip under the name; a state of that name is reset and takes the clip.
    AnimationState* AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
    AnimationState* state(const std::string& name) const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return _states; }
    int GetClipCount() const { return static_cast<int>(_states.size()); }

    // Enables the state with weight 1 and stops the other states of its layer; false without it.
    bool Play(const std::string& name);
    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const;
    void Stop();
    void Stop(const std::string& name);

    // One sampling step (the frame phase runs it with the frame's delta time).
    void Sample(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pose {
        Ref<Transform> transform;
        float rest[10]{};
        float value[10]{};
        bool driven[10]{};
    };
    Pose* PoseOf(Transform* t);
    float* FieldOf(const CurveBinding& b);

    std::vector<std::unique_ptr<AnimationState>> _states;
    std::map<const Transform*, Pose> _poses;
};

} // namespace engine
