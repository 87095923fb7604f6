/*
 * Runs a scripted state machine in which setting a trigger or flipping a bool goes through React,
 * which switches layer states at once and queues named events. AdvanceTime, called by Update with
 * the frame's delta time, moves the clock of each layer's current state and calls the handlers of
 * events whose delay has run out. Parameter values of every type are stored as floats. A layer
 * must exist before states are added to it, and a parameter before it is set.
 */
#include "engine/animation/Animator.h"

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

#include <algorithm>

namespace engine {

int Animator::StringToHash(const std::string& name)
{
    // FNV-1a: stable across runs, so hashes can be stored as constants.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

bool AnimatorStateInfo::IsName(const std::string& name) const
{
    return Animator::StringToHash(name) == shortNameHash || Animator::StringToHash(name) == fullPathHash;
}

void Animator::AddParameter(const std::string& name, ParameterType type)
{
    // Adding a name again changes nothing, so the first type and the current value stay.
    if (!Find(name))
        _parameters.push_back({name, type, 0});
}

int Animator::AddLayer(const std::string& name, float weight)
{
    _layers.push_back({name, weight, {}, -1, 0});
    return static_cast<int>(_layers.size()) - 1;
}

void Animator::AddState(int layer, const std::string& name, float length, bool loop)
{
    if (layer < 0 || layer >= layerCount())
        return;
    auto& l = _layers[static_cast<size_t>(layer)];
    // The first state added becomes the layer's current one, so a layer has no current state (-1)
    // just as long as it has no states.
    l.states.push_back({name, length, loop});
    if (l.current < 0)
        l.current = 0;
}

void Animator::OnParameter(const std::string& parameter, bool value, int layer, const std::string& state,
                           const std::string& eventName, float eventDelay)
{
    _reactions.push_back({parameter, value, layer, state, eventName, eventDelay});
}

void Animator::SetEventHandler(const std::string& eventName, EventHandler handler)
{
    _handlers[eventName] = std::move(handler);
}

Animator::Parameter* Animator::Find(const std::string& name)
{
    for (auto& p : _parameters)
        if (p.name == name)
            return &p;
    return nullptr;
}

const Animator::Parameter* Animator::Find(const std::string& name) const
{
    // The cast only shares the search loop; the other overload modifies nothing.
    return const_cast<Animator*>(this)->Find(name);
}

Animator::Parameter* Animator::FindHash(int hash)
{
    // Hashes are recomputed on each lookup, and the first parameter that matches wins.
    for (auto& p : _parameters)
        if (StringToHash(p.name) == hash)
            return &p;
    return nullptr;
}

bool Animator::HasParameter(const std::string& name) const
{
    return Find(name) != nullptr;
}

namespace {
void Missing(const std::string& name, const Object* context)
{
    Debug::LogWarning("Parameter '" + name + "' does not exist.", context);
}
} // namespace

void Animator::SetBool(const std::string& name, bool v)
{
    Parameter* p = Find(name);
    if (!p) {
        Missing(name, this);
        return;
    }
    // Reactions run on a change only: setting true twice calls React once.
    bool changed = (p->value != 0) != v;
    p->value = v ? 1 : 0;
    if (changed)
        React(name, v);
}

void Animator::SetBool(int hash, bool v)
{
    if (Parameter* p = FindHash(hash))
        SetBool(p->name, v);
    else
        Missing(std::to_string(hash), this);
}

bool Animator::GetBool(const std::string& name) const
{
    const Parameter* p = Find(name);
    return p && p->value != 0;
}

void Animator::SetFloat(const std::string& name, float v)
{
    if (Parameter* p = Find(name))
        p->value = v;
    else
        Missing(name, this);
}

float Animator::GetFloat(const std::string& name) const
{
    const Parameter* p = Find(name);
    return p ? p->value : 0;
}

void Animator::SetInteger(const std::string& name, int v)
{
    // Integers share the float storage, so magnitudes above 16777216 may be rounded.
    SetFloat(name, static_cast<float>(v));
}

int Animator::GetInteger(const std::string& name) const
{
    return static_cast<int>(GetFloat(name));
}

void Animator::SetTrigger(const std::string& name)
{
    Parameter* p = Find(name);
    if (!p) {
        Missing(name, this);
        return;
    }
    p->value = 1;
    // The history is written before React, which may already clear the trigger, so a consumed
    // trigger still shows up there.
    _triggerHistory.push_back(name);
    React(name, true);
}

void Animator::SetTrigger(int hash)
{
    if (Parameter* p = FindHash(hash))
        SetTrigger(p->name);
    else
        Missing(std::to_string(hash), this);
}

void Animator::ResetTrigger(const std::string& name)
{
    if (Parameter* p = Find(name); p && p->type == ParameterType::Trigger)
        p->value = 0;
}

bool Animator::IsTriggerSet(const std::string& name) const
{
    const Parameter* p = Find(name);
    return p && p->type == ParameterType::Trigger && p->value != 0;
}

void Animator::React(const std::string& parameter, bool value)
{
    // Every matching reaction runs, in the order added. Clearing the trigger inside the loop does
    // not stop later ones, because the match uses the value passed in and not the stored one.
    for (auto& r : _reactions) {
        if (r.parameter != parameter || r.value != value)
            continue;
        if (!r.state.empty())
            Play(r.state, r.layer);
        // The event is only queued here. Even with a delay of 0 its handler waits for the next
        // AdvanceTime with a positive step.
        if (!r.eventName.empty())
            _pending.push_back({r.eventName, r.delay});
        // A trigger is consumed by the transition it starts.
        if (Parameter* p = Find(parameter); p && p->type == ParameterType::Trigger)
            p->value = 0;
    }
}

int Animator::GetLayerIndex(const std::string& name) const
{
    for (size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i].name == name)
            return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const
{
    return layer >= 0 && layer < layerCount() ? _layers[static_cast<size_t>(layer)].weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight)
{
    if (layer >= 0 && layer < layerCount())
        _layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    if (layer < 0 || layer >= layerCount())
        return {};
    auto& l = _layers[static_cast<size_t>(layer)];
    if (l.current < 0)
        return {};
    auto& s = l.states[static_cast<size_t>(l.current)];
    int shortHash = StringToHash(s.name);
    // The normalized time is not wrapped for looping states: a length of 2 at time 5 reports 2.5.
    // A state without length reports 0.
    return {StringToHash(l.name + "." + s.name), shortHash, s.length, s.length > 0 ? l.time / s.length : 0,
            s.loop};
}

void Animator::Play(const std::string& state, int layer, float normalizedTime)
{
    // A negative layer searches all layers and takes the first one holding the state; an unknown
    // state leaves everything as it was. Playing the current state again restarts it at the given
    // time, and queued events stay queued.
    for (size_t li = 0; li < _layers.size(); ++li) {
        if (layer >= 0 && static_cast<int>(li) != layer)
            continue;
        auto& l = _layers[li];
        for (size_t si = 0; si < l.states.size(); ++si)
            if (l.states[si].name == state) {
                l.current = static_cast<int>(si);
                l.time = normalizedTime * l.states[si].length;
                return;
            }
    }
}

void Animator::Play(int stateHash, int layer, float normalizedTime)
{
    // Accepts the hash of the bare state name or of "layer.state", and hands the name found to the
    // string overload, which applies the layer argument.
    for (auto& l : _layers)
        for (auto& s : l.states)
            if (StringToHash(s.name) == stateHash || StringToHash(l.name + "." + s.name) == stateHash) {
                Play(s.name, layer, normalizedTime);
                return;
            }
}

void Animator::AdvanceTime(float seconds)
{
    for (auto& l : _layers)
        if (l.current >= 0) {
            auto& s = l.states[static_cast<size_t>(l.current)];
            l.time += seconds;
            // A state that does not loop holds at its end, while the time of a looping one keeps
            // growing.
            if (!s.loop && l.time > s.length)
                l.time = s.length;
        }
    if (seconds <= 0)
        return;
    std::vector<std::string> due;
    for (auto& e : _pending) {
        e.remaining -= seconds;
        // The small tolerance lets an event fire on the intended step even when repeated
        // subtraction leaves a tiny remainder.
        if (e.remaining <= 1e-6f)
            due.push_back(e.name);
    }
    // Due events leave the queue before any handler runs. A handler may set parameters and so
    // queue new events, which would invalidate a loop over _pending; those new events wait for a
    // later step.
    std::erase_if(_pending, [](const PendingEvent& e) { return e.remaining <= 1e-6f; });
    // A handler may destroy this component, so the reference is tested before each access to the
    // members.
    Ref<Animator> self(this);
    for (auto& name : due) {
        if (!self)
            return;
        auto it = _handlers.find(name);
        // An event without a handler is dropped silently.
        if (it != _handlers.end() && it->second)
            Engine::Guard(this, it->second);
    }
}

void Animator::Update()
{
    AdvanceTime(Time::deltaTime());
}

} // namespace engine
