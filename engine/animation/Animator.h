#pragma once

#include "engine/Component.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// One layer's current state.
struct AnimatorStateInfo {
    int fullPathHash{0};
    int shortNameHash{0};
    float length{0};
    float normalizedTime{0};
    bool loop{false};

    bool IsName(const std::string& name) const;
};

// A parameter store with layers and a scripted current state per layer; nothing is animated.
// Tests (and scenes) describe the controller: parameters, layers, states with lengths, and
// reactions (when a trigger fires or a bool turns, play a state; call a named method on the
// object after a delay: the animation events). Triggers stay set until consumed by a reaction or
// reset. The history of triggers and parameter changes is kept for tests.
class Animator : public Component {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    using EventHandler = std::function<void()>;

    static int StringToHash(const std::string& name);

    // Controller description.
    void AddParameter(const std::string& name, ParameterType type);
    int AddLayer(const std::string& name, float weight = 1);
    void AddState(int layer, const std::string& name, float length, bool loop = false);
    // When the parameter fires (trigger) or becomes the value (bool), play the state and/or
    // raise the named animation event after the delay.
    void OnParameter(const std::string& parameter, bool value, int layer, const std::string& state,
                     const std::string& eventName = {}, float eventDelay = 0);
    // What a named animation event calls (the method of the object's component).
    void SetEventHandler(const std::string& eventName, EventHandler handler);
    void SetOverrideSlot(const std::string& slot, const std::string& clipName)
    {
        _overrides[slot] = clipName;
    }
    bool hasOverrideController() const { return !_overrides.empty(); }
    const std::map<std::string, std::string>& overrides() const { return _overrides; }

    bool HasParameter(const std::string& name) const;
    void SetBool(const std::string& name, bool v);
    void SetBool(int hash, bool v);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int v);
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void SetTrigger(int hash);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    int layerCount() const { return static_cast<int>(_layers.size()); }
    int GetLayerIndex(const std::string& name) const; // -1 when absent
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    void Play(int stateHash, int layer = -1, float normalizedTime = 0);
    // Advances states and events by the given time (0 applies pending parameters only).
    void AdvanceTime(float seconds);

    const std::vector<std::string>& triggerHistory() const { return _triggerHistory; }

protected:
    void Update() override;

private:
    struct Parameter {
        std::string name;
        ParameterType type;
        float value{0};
    };
    struct State {
        std::string name;
        float length;
        bool loop;
    };
    struct Layer {
        std::string name;
        float weight;
        std::vector<State> states;
        int current{-1};
        float time{0};
    };
    struct Reaction {
        std::string parameter;
        bool value;
        int layer;
        std::string state;
        std::string eventName;
        float delay;
    };
    struct PendingEvent {
        std::string name;
        float remaining;
    };

    Parameter* Find(const std::string& name);
    const Parameter* Find(const std::string& name) const;
    Parameter* FindHash(int hash);
    void React(const std::string& parameter, bool value);

    std::vector<Parameter> _parameters;
    std::vector<Layer> _layers;
    std::vector<Reaction> _reactions;
    std::map<std::string, EventHandler> _handlers;
    std::vector<PendingEvent> _pending;
    std::map<std::string, std::string> _overrides;
    std::vector<std::string> _triggerHistory;
};

} // namespace engine
