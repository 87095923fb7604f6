#pragma once

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Ref.h"

#include <atomic>
#include <memory>

// Base of the long-lived services that sit on scene objects: one registered instance per type,
// kept across scene loads when it sits on a root object; later duplicates remove their objects.
// A destroyed instance counts as none everywhere, through the weak handle's liveness.
template <class T> class SceneSingleton : public engine::Component {
public:
    // The registered instance when live, else the first one on an active object (then registered).
    static T* Instance()
    {
        if (T* t = _instance.Get())
            return t;
        T* found = engine::FindObjectOfType<T>();
        if (found)
            Register(found);
        return found;
    }

    // Whether a live instance is registered, without any lookup. Safe from any thread: it reads
    // only the registration's liveness token.
    static bool HasInstance()
    {
        auto token = _token.load(std::memory_order_acquire);
        return token && token->alive.load(std::memory_order_acquire);
    }

protected:
    void Awake() override
    {
        T* registered = _instance.Get();
        if (!registered) {
            Register(static_cast<T*>(this));
            if (transform()->IsRoot())
                engine::DontDestroyOnLoad(gameObject());
            else
                engine::Debug::LogWarning(
                    "Only root objects can be kept across scene loads; this service goes with its scene.",
                    gameObject());
        } else if (registered != static_cast<T*>(this)) {
            engine::Destroy(gameObject());
        }
    }

    void OnDestroy() override
    {
        if (_instance.Get() == static_cast<T*>(this))
            Clear();
    }

    // For services whose creation step replaces the base one.
    static T* Registered() { return _instance.Get(); }
    static void Register(T* instance)
    {
        _instance = instance;
        _token.store(instance ? instance->lifeToken() : nullptr, std::memory_order_release);
    }
    static void Clear() { Register(nullptr); }

private:
    inline static engine::Ref<T> _instance;
    inline static std::atomic<std::shared_ptr<engine::LifeToken>> _token;
};
