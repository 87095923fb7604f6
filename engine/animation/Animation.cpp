/*
 * Plays named clip states and writes the blended result to transforms and to float fields of
 * components. An enabled player is registered with its engine's AnimationPhase, which calls Sample
 * in the Animation phase with the scaled frame step. Sample advances the enabled states, sorts
 * them, and blends them one after another into poses that start from stored rest values.
 * Transforms are written once all states are blended, while component fields are written as each
 * binding is read.
 */
#include "engine/animation/Animation.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/AnimatedFields.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The players of one engine, sampled in the Animation phase.
class AnimationPhase {
public:
    explicit AnimationPhase(Engine& engine)
    {
        _hook = engine.AddFrameHook(FramePhase::Animation, [this] { Step(); });
    }
    void Add(Animation* a) { _players.emplace_back(a); }
    void Remove(Animation* a)
    {
        // Entries whose player is gone are dropped in the same pass.
        std::erase_if(_players, [a](const Ref<Animation>& r) { return !r || r.Get() == a; });
    }

private:
    void Step()
    {
        const float dt = Time::deltaTime();
        // Walks a copy, so a player added or removed during sampling cannot invalidate the loop.
        auto snapshot = _players;
        for (auto& r : snapshot)
            if (Animation* a = r.Get(); a && a->isActiveAndEnabled())
                a->Sample(dt);
    }

    std::vector<Ref<Animation>> _players;
    // Declared last and so destroyed first, which ends the hook before the list it uses goes away.
    Connection _hook;
};

// Index of a transform property in a pose: position x y z, rotation x y z w, scale x y z.
int PropertyIndex(const std::string& p)
{
    static constexpr const char* kNames[10] = {
        "localPosition.x", "localPosition.y", "localPosition.z", "localRotation.x", "localRotation.y",
        "localRotation.z", "localRotation.w", "localScale.x",    "localScale.y",    "localScale.z"};
    for (int i = 0; i < 10; ++i)
        if (p == kNames[i])
            return i;
    return -1;
}

bool IsRotation(int index)
{
    return index >= 3 && index <= 6;
}

// Maps a state's running time to a place in its clip. A loop of length 2 at time 5 is read at 1,
// and negative times are read at 0. A loop of zero length is caught because fmod by 0 gives NaN.
// The other modes hold at either end.
float EvalTime(const AnimationState& s)
{
    float length = s.length();
    switch (s.wrapMode()) {
    case WrapMode::Loop:
        return length > 0 ? std::fmod(std::max(0.0f, s.time()), length) : 0;
    case WrapMode::Once:
    case WrapMode::ClampForever:
        break;
    }
    return std::clamp(s.time(), 0.0f, length);
}

// Four zeros have no direction to scale, so they become the identity.
Quaternion Normalised(Quaternion q)
{
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n <= 0)
        return Quaternion::identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

} // namespace

Animation::~Animation() = default;

// A name already in use has its state overwritten in place, so pointers handed out earlier stay
// valid but show the new clip from a fresh state. States sit behind unique_ptr, so growing the
// list does not move them either.
AnimationState* Animation::AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name)
{
    if (AnimationState* existing = state(name)) {
        *existing = AnimationState(name, std::move(clip));
        return existing;
    }
    _states.push_back(std::make_unique<AnimationState>(name, std::move(clip)));
    return _states.back().get();
}

AnimationState* Animation::state(const std::string& name) const
{
    for (const auto& s : _states)
        if (s->name() == name)
            return s.get();
    return nullptr;
}

// Stops and rewinds the other enabled states on the same layer; other layers play on. The chosen
// state's own time is kept, so calling this again on a running state does not restart it.
bool Animation::Play(const std::string& name)
{
    AnimationState* s = state(name);
    if (!s)
        return false;
    for (auto& other : _states)
        if (other.get() != s && other->layer() == s->layer() && other->enabled()) {
            other->SetEnabled(false);
            other->SetTime(0);
        }
    s->SetEnabled(true);
    s->SetWeight(1);
    return true;
}

bool Animation::IsPlaying(const std::string& name) const
{
    AnimationState* s = state(name);
    return s && s->enabled();
}

bool Animation::isPlaying() const
{
    return std::any_of(_states.begin(), _states.end(), [](const auto& s) { return s->enabled(); });
}

void Animation::Stop()
{
    for (auto& s : _states) {
        s->SetEnabled(false);
        s->SetTime(0);
    }
}

void Animation::Stop(const std::string& name)
{
    if (AnimationState* s = state(name)) {
        s->SetEnabled(false);
        s->SetTime(0);
    }
}

void Animation::OnEnable()
{
    if (Engine* e = Engine::Current())
        e->Extension<AnimationPhase>().Add(this);
}

void Animation::OnDisable()
{
    // Disabling also rewinds the states, so enabling the component again plays nothing until a
    // state is started.
    Stop();
    if (Engine* e = Engine::Current())
        e->Extension<AnimationPhase>().Remove(this);
}

// Records the transform's local values the first time it is animated. That rest pose is reused
// from then on, so later changes made by other code do not alter it.
Animation::Pose* Animation::PoseOf(Transform* t)
{
    auto it = _poses.find(t);
    if (it != _poses.end() && it->second.transform.Get() != t)
        _poses.erase(it), it = _poses.end(); // a new transform where a destroyed one was
    if (it == _poses.end()) {
        Pose p;
        p.transform = Ref<Transform>(t);
        const Vector3& pos = t->localPosition();
        const Quaternion& rot = t->localRotation();
        const Vector3& scale = t->localScale();
        float rest[10] = {pos.x, pos.y, pos.z, rot.x, rot.y, rot.z, rot.w, scale.x, scale.y, scale.z};
        std::copy(std::begin(rest), std::end(rest), p.rest);
        it = _poses.emplace(t, p).first;
    }
    return &it->second;
}

float* Animation::FieldOf(const CurveBinding& b)
{
    Transform* target = b.path.empty() ? transform() : transform()->Find(b.path);
    if (!target)
        return nullptr;
    // The first component with the bound type name decides: if it lacks the field, the result is
    // null and later components are not tried.
    for (Component* c : target->gameObject()->GetComponents<Component>())
        if (auto* animated = dynamic_cast<IAnimatedFields*>(c);
            animated && animated->animatedTypeName() == b.type)
            return animated->animatedFields().Find(*c, b.property);
    return nullptr;
}

void Animation::Sample(float deltaTime)
{
    struct Active {
        AnimationState* state;
        float at;
    };
    std::vector<Active> active;
    for (auto& s : _states) {
        if (!s->enabled())
            continue;
        s->_time += s->_speed * deltaTime;
        // Read before the rewind below: with length 1, time 0.95 and a step of 0.1, the time
        // becomes 1.05 and the clip is still sampled at 1.
        float at = EvalTime(*s);
        if (s->wrapMode() == WrapMode::Once && s->_time >= s->length()) {
            // The last sample is shown once, then the state stops.
            s->_enabled = false;
            s->_time = 0;
        }
        active.push_back({s.get(), at});
    }
    if (active.empty())
        return;
    // Replacing states go before additive ones, since a replacing state at weight 1 would wipe out
    // what had been added. Lower layers come first, so higher ones win. The stable sort keeps list
    // order within a layer.
    std::stable_sort(active.begin(), active.end(), [](const Active& a, const Active& b) {
        bool aAdd = a.state->blendMode() == AnimationBlendMode::Additive;
        bool bAdd = b.state->blendMode() == AnimationBlendMode::Additive;
        if (aAdd != bAdd)
            return !aAdd;
        return a.state->layer() < b.state->layer();
    });

    std::vector<Pose*> touched;
    // The first binding to reach a pose in this call resets it to rest. Without that, additive
    // offsets would pile up from frame to frame.
    auto pose = [&](const CurveBinding& b, int index) -> Pose* {
        Transform* t = b.path.empty() ? transform() : transform()->Find(b.path);
        if (!t || index < 0)
            return nullptr;
        Pose* p = PoseOf(t);
        if (std::find(touched.begin(), touched.end(), p) == touched.end()) {
            std::copy(std::begin(p->rest), std::end(p->rest), p->value);
            std::fill(std::begin(p->driven), std::end(p->driven), false);
            touched.push_back(p);
        }
        return p;
    };

    for (const Active& a : active) {
        const float w = std::clamp(a.state->weight(), 0.0f, 1.0f);
        const bool additive = a.state->blendMode() == AnimationBlendMode::Additive;
        // Additive rotations, gathered per bone so the four parts make one difference rotation.
        std::map<Pose*, std::pair<Quaternion, Quaternion>> turns; // (at first key, now)
        for (const CurveBinding& b : a.state->clip()->bindings()) {
            if (b.curve.length() == 0)
                continue;
            const float now = b.curve.Evaluate(a.at);
            // The first key is the reference for additive clips: 10 there, 12 now and weight 0.5
            // add 1.
            const float first = b.curve.keys().front().value;
            if (b.type != CurveBinding::kTransform) {
                if (float* field = FieldOf(b))
                    *field = additive ? *field + w * (now - first) : *field + (now - *field) * w;
                continue;
            }
            int index = PropertyIndex(b.property);
            Pose* p = pose(b, index);
            if (!p)
                continue;
            if (additive && IsRotation(index)) {
                // Both start as identity, so a part with no curve counts as 0, or 1 for w.
                auto [it, fresh] = turns.try_emplace(p, Quaternion{0, 0, 0, 1}, Quaternion{0, 0, 0, 1});
                // Indices 3 to 6 are written as x, y, z, w through this pointer, so Quaternion
                // must keep its four floats in that order.
                float* q0 = &it->second.first.x;
                float* q1 = &it->second.second.x;
                q0[index - 3] = first;
                q1[index - 3] = now;
                p->driven[index] = true;
            } else if (additive) {
                p->value[index] += w * (now - first);
                p->driven[index] = true;
            } else {
                // Moves towards the curve by the weight: from 4 towards 10 at 0.5 gives 7, and
                // weight 1 replaces the value.
                p->value[index] += (now - p->value[index]) * w;
                p->driven[index] = true;
            }
        }
        for (auto& [p, qs] : turns) {
            // The turn from the first key to now: 10 degrees and then 40 about one axis leave 30.
            Quaternion d = Quaternion::Inverse(Normalised(qs.first)) * Normalised(qs.second);
            // Blends from identity to the turn: weight 0 gives (0, 0, 0, 1) and weight 1 the full
            // turn.
            Quaternion weighted = Normalised({d.x * w, d.y * w, d.z * w, 1 - w + d.w * w});
            Quaternion base = Normalised({p->value[3], p->value[4], p->value[5], p->value[6]});
            // Multiplying on the right applies the turn in the bone's own rotated axes.
            Quaternion r = base * weighted;
            p->value[3] = r.x, p->value[4] = r.y, p->value[5] = r.z, p->value[6] = r.w;
        }
    }

    for (Pose* p : touched) {
        Transform* t = p->transform.Get();
        if (!t)
            continue;
        const float* v = p->value;
        // A group is written whole if any part of it was driven, with rest values filling the
        // other parts. A group with no driven part keeps whatever other code set.
        if (p->driven[0] || p->driven[1] || p->driven[2])
            t->SetLocalPosition({v[0], v[1], v[2]});
        // Blending the four parts separately can leave a length other than 1, so it is restored
        // here.
        if (p->driven[3] || p->driven[4] || p->driven[5] || p->driven[6])
            t->SetLocalRotation(Normalised({v[3], v[4], v[5], v[6]}));
        if (p->driven[7] || p->driven[8] || p->driven[9])
            t->SetLocalScale({v[7], v[8], v[9]});
    }
}

} // namespace engine
