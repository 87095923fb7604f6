/*
 * Starts tweens and controls them by object. The transform tweens build their start and apply
 * closures in TransformTween and pass them to Tween::Run, which either finishes on the spot or
 * packs them into a TweenEntry for the current engine's TweenRunner and returns a weak handle.
 * From then on the runner drives the entry frame by frame. Stop, Pause, Resume and Count first
 * resolve their target to its game object, so they cover tweens begun through any of that object's
 * components.
 */
#include "engine/tween/Tween.h"

#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/tween/TweenRunner.h"

namespace engine::tween {

namespace {

// Gives the game object that a tween is filed under: the target itself or a component's owner.
// Null, a dead target and any other kind of object give null, which callers treat as nothing to
// do.
GameObject* OwningObject(Object* target)
{
    if (!target || !target->IsAlive())
        return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(target))
        return go;
    if (auto* c = dynamic_cast<Component*>(target))
        return c->gameObject();
    return nullptr;
}

TweenRunner* Runner()
{
    Engine* engine = Engine::Current();
    return engine ? &engine->Extension<TweenRunner>() : nullptr;
}

// A transform tween: the start value read when the tween starts, written back each step.
TweenHandle TransformTween(GameObject* target, const TweenOptions& options, std::function<void()> onComplete,
                           std::function<Vector3(Transform*)> get,
                           std::function<void(Transform*, Vector3)> set,
                           std::function<Vector3(Vector3)> destination)
{
    if (!target || !target->IsAlive())
        return {};
    Ref<Transform> transform(target->transform());
    // Shared storage, because start and apply are separate closures and the runner calls copies of
    // them: start fills in both end points and apply must read those same two vectors later.
    auto from = std::make_shared<Vector3>();
    auto to = std::make_shared<Vector3>();
    return Tween::Run(
        target, options,
        [transform, get, destination, from, to] {
            if (Transform* t = transform.Get()) {
                *from = get(t);
                *to = destination(*from);
            }
        },
        [transform, set, from, to](float p) {
            if (Transform* t = transform.Get())
                set(t, Tween::Interpolate(*from, *to, p));
        },
        std::move(onComplete));
}

} // namespace

TweenHandle Tween::Run(Object* target, const TweenOptions& options, std::function<void()> start,
                       std::function<void(float)> apply, std::function<void()> onComplete)
{
    GameObject* object = OwningObject(target);
    if (!object)
        return {};
    // Both must be 0 or less to finish here. A time of 0 with a positive delay still goes to the
    // runner, which ends it on its first step past the delay.
    if (options.time <= 0 && options.delay <= 0) {
        // start or apply may destroy the target, so its life is checked again before each later
        // callback. The ease and loop options play no part on this path, and the empty handle
        // reports not running.
        Ref<Object> alive(target);
        if (start)
            start();
        if (apply && alive)
            apply(1.0f);
        if (onComplete && alive)
            onComplete();
        return {};
    }
    TweenRunner* runner = Runner();
    if (!runner)
        return {};
    auto entry = std::make_shared<TweenEntry>();
    entry->target = Ref<Object>(target);
    entry->object = Ref<GameObject>(object);
    entry->options = options;
    entry->start = std::move(start);
    entry->apply = std::move(apply);
    entry->onComplete = std::move(onComplete);
    // The runner's list owns the entry; the handle only watches it.
    return TweenHandle(runner->Add(std::move(entry)));
}

TweenHandle Tween::MoveTo(GameObject* target, Vector3 worldPosition, const TweenOptions& options,
                          std::function<void()> onComplete)
{
    // Each step writes the whole position, so two move tweens running on one object overwrite each
    // other rather than add up.
    return TransformTween(
        target, options, std::move(onComplete), [](Transform* t) { return t->position(); },
        [](Transform* t, Vector3 v) { t->SetPosition(v); },
        [worldPosition](Vector3) { return worldPosition; });
}

TweenHandle Tween::MoveToLocal(GameObject* target, Vector3 localPosition, const TweenOptions& options,
                               std::function<void()> onComplete)
{
    // Works in the parent's space, so a parent that moves meanwhile carries the object along.
    return TransformTween(
        target, options, std::move(onComplete), [](Transform* t) { return t->localPosition(); },
        [](Transform* t, Vector3 v) { t->SetLocalPosition(v); },
        [localPosition](Vector3) { return localPosition; });
}

TweenHandle Tween::MoveBy(GameObject* target, Vector3 offset, const TweenOptions& options,
                          std::function<void()> onComplete)
{
    // The destination is worked out when the tween starts, not when MoveBy is called. With offset
    // (0, 2, 0), an object standing at (1, 0, 0) once the delay is over ends at (1, 2, 0),
    // wherever it was before.
    return TransformTween(
        target, options, std::move(onComplete), [](Transform* t) { return t->position(); },
        [](Transform* t, Vector3 v) { t->SetPosition(v); }, [offset](Vector3 from) { return from + offset; });
}

TweenHandle Tween::ScaleTo(GameObject* target, Vector3 localScale, const TweenOptions& options,
                           std::function<void()> onComplete)
{
    return TransformTween(
        target, options, std::move(onComplete), [](Transform* t) { return t->localScale(); },
        [](Transform* t, Vector3 v) { t->SetLocalScale(v); }, [localScale](Vector3) { return localScale; });
}

void Tween::Stop(Object* target)
{
    // Passing a component stops the tweens of its whole game object, including those started
    // through sibling components.
    if (GameObject* object = OwningObject(target))
        if (TweenRunner* runner = Runner())
            runner->StopAll(object);
}

void Tween::Pause(Object* target)
{
    // Marks only the tweens that exist now; one started later on the same object runs unpaused.
    if (GameObject* object = OwningObject(target))
        if (TweenRunner* runner = Runner())
            runner->SetPaused(object, true);
}

void Tween::Resume(Object* target)
{
    if (GameObject* object = OwningObject(target))
        if (TweenRunner* runner = Runner())
            runner->SetPaused(object, false);
}

size_t Tween::Count(Object* target)
{
    GameObject* object = OwningObject(target);
    TweenRunner* runner = object ? Runner() : nullptr;
    // Paused and still delayed tweens count too; finished ones don't.
    return runner ? runner->Count(object) : 0;
}

} // namespace engine::tween
