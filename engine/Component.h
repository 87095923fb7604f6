#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Signal.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Transform;

// Behaviour attached to a game object. The engine calls the lifecycle steps in this order:
// Awake (once, when the object is first active), OnEnable (each activation), Start (once, before
// the first Update), Update and LateUpdate (each frame while enabled), OnDisable, OnDestroy.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    // The component's own switch; it runs only while enabled and its object is active in hierarchy.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool);
    bool isActiveAndEnabled() const { return _enabledActive; }

    // Lower numbers start and update earlier; equal numbers keep creation order.
    virtual int ExecutionOrder() const { return 0; }

    // Runs the routine now up to its first wait; it stops when the object is deactivated or the
    // component destroyed.
    RoutineHandle StartCoroutine(Routine);
    void StopCoroutine(const RoutineHandle&);
    void StopAllCoroutines();

    // Lookups on the same object, its children and its parents (the object itself included).
    template <class T, class G = GameObject> T* GetComponent() const
    {
        return static_cast<G*>(_gameObject)->template GetComponent<T>();
    }
    template <class T, class G = GameObject> std::vector<T*> GetComponents() const
    {
        return static_cast<G*>(_gameObject)->template GetComponents<T>();
    }
    template <class T, class G = GameObject> T* GetComponentInChildren(bool includeInactive = false) const
    {
        return static_cast<G*>(_gameObject)->template GetComponentInChildren<T>(includeInactive);
    }
    template <class T, class G = GameObject>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        return static_cast<G*>(_gameObject)->template GetComponentsInChildren<T>(includeInactive);
    }
    template <class T, class G = GameObject> T* GetComponentInParent(bool includeInactive = false) const
    {
        return static_cast<G*>(_gameObject)->template GetComponentInParent<T>(includeInactive);
    }

    // Raised by the engine after OnDisable and after OnDestroy, so bindings (streams, tweens,
    // timers) can end with the component. A component destroyed before it ever woke still raises
    // destroyed().
    Signal<>& disabled();
    Signal<>& destroyed();

protected:
    Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // These two note that a class has no step of its own, so the engine stops calling it.
    virtual void Update() { _noUpdate = true; }
    virtual void LateUpdate() { _noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class GameObject;

    GameObject* _gameObject{nullptr};
    bool _enabled{true};
    bool _awoken{false};
    bool _enabledActive{false}; // OnEnable ran and OnDisable has not
    bool _started{false};
    bool _destroying{false};
    bool _pendingDestroy{false};
    bool _noUpdate{false};
    bool _noLateUpdate{false};

    struct LifeSignals {
        Signal<> disabled;
        Signal<> destroyed;
    };
    std::unique_ptr<LifeSignals> _lifeSignals; // made on first use: most components have no bindings
    void RaiseDisabled();
    void RaiseDestroyed();
};

} // namespace engine
