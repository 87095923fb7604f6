/*
 * Joins a component to its game object and to the running engine. Tag and transform queries go to
 * the owning object, while enabling and coroutines go through the current engine. With no engine
 * running, the enabled switch is still stored but starting a coroutine gives an empty handle.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

Component::Component() : Object("") {}

Component::~Component() = default;

Signal<>& Component::disabled()
{
    if (!_lifeSignals)
        _lifeSignals = std::make_unique<LifeSignals>();
    return _lifeSignals->disabled;
}

Signal<>& Component::destroyed()
{
    if (!_lifeSignals)
        _lifeSignals = std::make_unique<LifeSignals>();
    return _lifeSignals->destroyed;
}

void Component::RaiseDisabled()
{
    // No signals exist until disabled() or destroyed() is first called, so a component nobody
    // bound to has nothing to raise.
    if (_lifeSignals)
        Engine::Guard(this, [this] { _lifeSignals->disabled.Emit(); });
}

void Component::RaiseDestroyed()
{
    if (_lifeSignals)
        Engine::Guard(this, [this] { _lifeSignals->destroyed.Emit(); });
}

Transform* Component::transform() const
{
    return _gameObject ? _gameObject->transform() : nullptr;
}

const std::string& Component::tag() const
{
    return _gameObject->tag();
}

bool Component::CompareTag(const std::string& tag) const
{
    return _gameObject->CompareTag(tag);
}

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled || !IsAlive())
        return;
    _enabled = enabled;
    NoteLayoutChange();
    Engine* engine = Engine::Current();
    if (!engine || !_gameObject || _destroying)
        return;
    // Enabling under an inactive object only stores the switch. Disabling reaches the engine only
    // if OnEnable has run, so OnDisable stays paired with it.
    if (enabled) {
        if (_gameObject->activeInHierarchy())
            engine->Attached(_gameObject, this);
    } else if (_enabledActive) {
        engine->DisableComponent(this);
    }
}

RoutineHandle Component::StartCoroutine(Routine routine)
{
    Engine* engine = Engine::Current();
    if (!routine || !engine)
        return {};
    if (!_gameObject || !_gameObject->activeInHierarchy() || _destroying) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + name() + "' is inactive!",
                        this);
        return {};
    }
    return engine->StartRoutine(this, routine.Release(), 0);
}

void Component::StopCoroutine(const RoutineHandle& handle)
{
    // An empty handle, such as a refused start returns, is ignored.
    if (Engine* engine = Engine::Current(); engine && handle)
        engine->StopRoutine(handle.id());
}

void Component::StopAllCoroutines()
{
    if (Engine* engine = Engine::Current())
        engine->StopRoutines(this);
}

} // namespace engine
