/*
 * Runs the world one frame at a time: RunFrame advances the clocks, then calls hooks, posted work,
 * component steps and routines in a fixed order, and leaves destruction and scene loads to the
 * end. Components reach the frame lists through Attached or ActivateTree, which call Awake and
 * OnEnable at once and leave Start to the next start step. Destruction goes in stages: callbacks
 * run, the tree is marked dead, and its memory waits in a graveyard until FlushGraveyard. Since
 * callbacks may destroy, disable or create almost anything, loops work on snapshots of Refs or ids
 * and check each entry again before using it. Apart from Post, which takes a lock, the state here
 * is unguarded and belongs to the main loop.
 */
#include "engine/Engine.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <set>
#include <span>

namespace engine {

namespace {
Engine* currentEngine = nullptr;
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
} // namespace

// Engines nest: making B while A is current puts B in charge, and destroying B brings A back
// through _previous. A null clock is replaced by the system one, so wallClock() has something to
// refer to.
Engine::Engine(std::unique_ptr<WallClock> clock, ApplicationInfo info)
    : _clock(clock ? std::move(clock) : std::make_unique<SystemWallClock>()), _app(std::move(info))
{
    for (auto& h : _hooks)
        h = std::make_shared<std::vector<Hook>>();
    // VOXLA_RANDOM_SEED fixes the shuffles (answer orders) of a run, as the golden pictures need.
    if (const char* seed = std::getenv("VOXLA_RANDOM_SEED")) {
        // The whole variable must be a decimal number that fits 32 bits. "42" seeds the generator,
        // while "", "42x" and "4294967296" leave the random seed it was made with.
        uint32_t value = 0;
        const char* end = seed + std::strlen(seed);
        if (auto [at, error] = std::from_chars(seed, end, value);
            error == std::errc{} && at == end && at != seed)
            _random.seed(value);
    }
    _layerNames[0] = "Default";
    _layerNames[1] = "TransparentFX";
    _layerNames[2] = "Ignore Raycast";
    _layerNames[4] = "Water";
    _layerNames[5] = "UI";
    // Build index -1 stands for a scene that does not come from _sceneDefs; the persistent scene
    // has it too.
    _activeScene = std::make_unique<Scene>("Untitled", -1);
    _previous = currentEngine;
    currentEngine = this;
}

// Objects go first, while routines, scenes and the current-engine pointer still stand, because
// their OnDisable and OnDestroy may use them. The pointer is handed back last.
Engine::~Engine()
{
    // Everything goes through its OnDisable and OnDestroy, as at the end of an application run.
    for (Scene* scene : loadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            DestroyObjectNow(root);
    // A routine entry does not free its coroutine frame when it is erased, so each handle is
    // destroyed by hand before the map is cleared.
    for (auto& [id, e] : _routines)
        if (e->handle)
            e->handle.destroy();
    _routines.clear();
    FlushGraveyard();
    _activeScene.reset();
    _persistentScene.reset();
    if (currentEngine == this)
        currentEngine = _previous;
}

Engine* Engine::Current()
{
    return currentEngine;
}

// Does nothing when no engine is current, so objects may change outside an engine's life.
void NoteLayoutChange()
{
    if (currentEngine)
        ++currentEngine->_layoutRevision;
}

// The counter is shared by all engines of the process, so a type keeps the same number in each of
// them, and each engine grows its own table to fit. It is atomic because two types may be numbered
// from different threads.
size_t Engine::NextExtensionNumber()
{
    static std::atomic<size_t> next{0};
    return next++;
}

// The depth drops to zero before FinishConstruction runs; otherwise ActivateTree would still see
// an open scope and only put the objects back on the touched list.
Engine::ConstructionScope::~ConstructionScope()
{
    if (--_engine._constructionDepth == 0)
        _engine.FinishConstruction();
}

// ---- frame ----------------------------------------------------------------------------------

void Engine::RunFrame(double dt)
{
    // A negative step counts as zero, so the engine's unscaled time never runs backwards.
    if (dt < 0)
        dt = 0;
    _inFrame = true;
    // The count rises before anything runs, so the first frame is number 1 and work done in a
    // frame sees that frame's number. With dt 0.02 and a time scale of 0.5, deltaTime is 0.01
    // while unscaledDeltaTime stays 0.02.
    _time.frameCount++;
    _time.unscaledDeltaTime = dt;
    _time.deltaTime = dt * _time.timeScale;
    _time.unscaledTime += dt;
    _time.time += _time.deltaTime;
    _clock->AdvanceFrame(dt);

    RunHooks(FramePhase::Input);
    DrainPosted();
    RunHooks(FramePhase::MainThread);
    RunStarts();
    RunUpdates(false);
    RunHooks(FramePhase::AfterUpdate);
    RunRoutines(false);
    RunHooks(FramePhase::Tweens);
    RunHooks(FramePhase::Animation);
    RunUpdates(true);
    RunHooks(FramePhase::AfterLateUpdate);
    RunRoutines(true);
    RunHooks(FramePhase::EndOfFrame);
    // Destroys come before loads, so objects queued in this frame get their callbacks while their
    // own scene is still active.
    FlushDestroyQueue();
    RunPendingLoads();
    // Coroutine frames of dead owners are freed before the owners' memory, since locals in a frame
    // may still refer to the component when they are destroyed.
    SweepRoutines();
    FlushGraveyard();
    _inFrame = false;
}

// The connection holds the list weakly, so disconnecting after the engine is gone does nothing.
// Ids are not reused, so an old connection cannot remove a newer hook.
Connection Engine::AddFrameHook(FramePhase phase, std::function<void()> fn)
{
    int id = _nextHookId++;
    auto list = _hooks[static_cast<size_t>(phase)];
    list->emplace_back(id, std::make_shared<const std::function<void()>>(std::move(fn)));
    std::weak_ptr<std::vector<Hook>> weak = list;
    return Connection([weak, id] {
        if (auto l = weak.lock())
            std::erase_if(*l, [id](const auto& p) { return p.first == id; });
    });
}

// Runs the hooks present when the phase starts, in the order they were added; one added meanwhile
// waits for the phase's next run. Ids are noted instead of iterators because a hook may change the
// list. Up to 16 ids fit the array on the stack, and a 17th moves them all to a vector.
void Engine::RunHooks(FramePhase phase)
{
    auto& list = _hooks[static_cast<size_t>(phase)];
    if (list->empty())
        return;
    // The phase's hooks as it starts; a phase has a handful, so they are noted without an
    // allocation each frame.
    constexpr size_t kFew = 16;
    std::array<int, kFew> few;
    std::vector<int> many;
    std::span<const int> ids;
    if (list->size() <= kFew) {
        for (size_t i = 0; i < list->size(); ++i)
            few[i] = (*list)[i].first;
        ids = std::span<const int>(few.data(), list->size());
    } else {
        for (auto& [id, fn] : *list)
            many.push_back(id);
        ids = many;
    }
    for (int id : ids) {
        // A hook may remove itself or others while the phase runs.
        auto it = std::find_if(list->begin(), list->end(), [id](const auto& p) { return p.first == id; });
        if (it == list->end())
            continue;
        const std::shared_ptr<const std::function<void()>> fn = it->second;
        Guard(nullptr, *fn);
    }
}

void Engine::Post(std::function<void()> fn)
{
    std::lock_guard lock(_postMutex);
    _posted.push_back(std::move(fn));
}

// The queue is swapped out under the lock and run without it, so posted work may call Post without
// a deadlock. What it posts then runs in the next frame.
void Engine::DrainPosted()
{
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(_postMutex);
        work.swap(_posted);
    }
    for (auto& fn : work)
        Guard(nullptr, fn);
}

// Callers register before they call Awake, so the sequence follows the order of awakening. The
// execution order is read once here; a later change of it does not move the entry.
void Engine::RegisterBehaviour(Component* c)
{
    _newBehaviours.push_back({c, c->lifeToken(), c->ExecutionOrder(), _behaviourSequence++});
    _startsDue = true;
}

void Engine::RunStarts()
{
    // The flag is cleared before the work, so a registration or enabling made by a Start sets it
    // again for the next frame.
    if (!std::exchange(_startsDue, false))
        return;
    if (!_newBehaviours.empty()) {
        auto byOrder = [](const auto& a, const auto& b) {
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        };
        // New entries join all three lists here and not at registration, so the update lists do
        // not grow while RunUpdates walks them. Lower orders come first and ties go by sequence:
        // entries (order 0, sequence 1), (-10, 2) and (0, 3) run as 2, 1, 3.
        for (auto& b : _newBehaviours) {
            _updates.push_back(b);
            _lateUpdates.push_back(b);
            _unstarted.push_back(std::move(b));
        }
        _newBehaviours.clear();
        std::stable_sort(_updates.begin(), _updates.end(), byOrder);
        std::stable_sort(_lateUpdates.begin(), _lateUpdates.end(), byOrder);
        std::stable_sort(_unstarted.begin(), _unstarted.end(), byOrder);
    }
    // Behaviours registered by a Start wait for the next frame, as they always have.
    const size_t count = _unstarted.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _unstarted[i].component;
        // A disabled behaviour stays in the list and starts in a later frame, once EnableComponent
        // has raised _startsDue again.
        if (!_unstarted[i].life->alive || c->_started || !c->_enabledActive)
            continue;
        // Set before the call, so a Start that throws is logged once and not tried again.
        c->_started = true;
        Guard(c, [c] { c->Start(); });
    }
    std::erase_if(_unstarted,
                  [](const BehaviourEntry& b) { return !b.life->alive || b.component->_started; });
}

void Engine::RunUpdates(bool late)
{
    std::vector<BehaviourEntry>& list = late ? _lateUpdates : _updates;
    bool withoutOne = false;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i].component;
        // The life token is read first, since it outlives the component while the bare pointer
        // does not. A component that is enabled but not started yet is passed over, so Update
        // never comes before Start.
        if (!list[i].life->alive || !c->_started || !c->_enabledActive)
            continue;
        if (late) {
            Guard(c, [c] { c->LateUpdate(); });
            withoutOne |= c->_noLateUpdate;
        } else {
            Guard(c, [c] { c->Update(); });
            withoutOne |= c->_noUpdate;
        }
    }
    // A class without its own step said so on its first call: the frames pass it by from now on.
    if (withoutOne)
        std::erase_if(list, [late](const BehaviourEntry& b) {
            return b.life->alive && (late ? b.component->_noLateUpdate : b.component->_noUpdate);
        });
}

// Gathers the components of both scenes as Refs before calling anything, so a callback may destroy
// objects or change the trees. Components that have not had Awake are left out.
template <class F> void Engine::ForEachComponent(F&& f)
{
    std::vector<Ref<Component>> all;
    for (Scene* scene : loadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            for (Component* c : root->GetComponentsInChildren<Component>(true))
                all.emplace_back(c);
    for (auto& r : all)
        if (Component* c = r.Get(); c && c->_awoken)
            f(c);
}

void Engine::SendApplicationPause(bool paused)
{
    ForEachComponent([paused](Component* c) {
        if (c->_enabledActive)
            Guard(c, [c, paused] { c->OnApplicationPause(paused); });
    });
}

void Engine::SendApplicationFocus(bool focused)
{
    ForEachComponent([focused](Component* c) {
        if (c->_enabledActive)
            Guard(c, [c, focused] { c->OnApplicationFocus(focused); });
    });
}

// Unlike pause and focus, the quit call also goes to disabled components, provided they have had
// Awake. All of these calls are made before the first object is destroyed, so each handler still
// finds the whole world.
void Engine::Quit()
{
    _quitRequested = true;
    ForEachComponent([](Component* c) { Guard(c, [c] { c->OnApplicationQuit(); }); });
    for (Scene* scene : loadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            DestroyObjectNow(root);
    FlushGraveyard();
}

// Unnamed layers hold an empty string, so an empty name is refused and gives -1 instead of
// matching layer 3. "UI" gives 5 unless renamed.
int Engine::NameToLayer(const std::string& name) const
{
    for (size_t i = 0; i < _layerNames.size(); ++i)
        if (!name.empty() && _layerNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

std::string Engine::LayerToName(int layer) const
{
    return layer >= 0 && layer < 32 ? _layerNames[static_cast<size_t>(layer)] : std::string{};
}

void Engine::SetLayerName(int layer, std::string name)
{
    if (layer >= 0 && layer < 32)
        _layerNames[static_cast<size_t>(layer)] = std::move(name);
}

// ---- lifecycle ------------------------------------------------------------------------------

void Engine::Touch(GameObject* go)
{
    _touched.emplace_back(go);
}

// Brings a newly added component to life. Under a construction scope it only notes the object; on
// an inactive object it does nothing, and ActivateTree catches up when the object becomes active.
void Engine::Attached(GameObject* go, Component* c)
{
    if (_constructionDepth > 0) {
        Touch(go);
        return;
    }
    if (!go->activeInHierarchy())
        return;
    if (!c->_awoken) {
        c->_awoken = true;
        RegisterBehaviour(c);
        Guard(c, [c] { c->Awake(); });
    }
    // Awake may have destroyed or disabled the component or deactivated its object, so everything
    // is checked again before OnEnable.
    if (c->IsAlive() && !c->_destroying && c->_enabled && go->activeInHierarchy())
        EnableComponent(c);
}

// Activates what was built under the scope, in the order it was touched. If a parent and its child
// were both touched, only the parent is activated, as ActivateTree reaches the child itself. An
// object touched three times is visited three times, but _awoken and _enabledActive keep its
// callbacks from repeating.
void Engine::FinishConstruction()
{
    // The list is taken away first because an Awake may open a scope of its own, which fills
    // _touched anew and comes back here.
    auto touched = std::move(_touched);
    _touched.clear();
    std::set<const GameObject*> set;
    for (auto& r : touched)
        if (r)
            set.insert(r.Get());
    for (auto& r : touched) {
        GameObject* go = r.Get();
        if (!go)
            continue;
        bool nested = false;
        for (GameObject* p = go->_parent; p; p = p->_parent)
            if (set.count(p)) {
                nested = true;
                break;
            }
        if (!nested)
            ActivateTree(go);
    }
}

// Goes top down: each component gets Awake and then OnEnable before the next one, and children
// follow once the object's own components are done. Calling it on an inactive object does nothing.
void Engine::ActivateTree(GameObject* go)
{
    if (_constructionDepth > 0) {
        Touch(go);
        return;
    }
    Ref<GameObject> self(go);
    std::vector<Ref<Component>> comps;
    for (auto& c : go->_components)
        comps.emplace_back(c.get());
    for (auto& r : comps) {
        // Any callback may have destroyed or deactivated this object. The walk then stops, and the
        // rest wakes if the object is activated again.
        if (!self || !go->activeInHierarchy() || go->_destroying)
            return;
        Component* c = r.Get();
        if (!c || c->_destroying)
            continue;
        if (!c->_awoken) {
            c->_awoken = true;
            RegisterBehaviour(c);
            Guard(c, [c] { c->Awake(); });
        }
        if (r && !c->_destroying && c->_enabled && !c->_enabledActive && self && go->activeInHierarchy())
            EnableComponent(c);
    }
    std::vector<Ref<GameObject>> children;
    for (auto& ch : go->_children)
        children.emplace_back(ch.get());
    for (auto& r : children) {
        if (!self || !go->activeInHierarchy())
            return;
        // The child may have been moved to another parent by an earlier callback, and then it is
        // no longer this walk's concern.
        if (GameObject* ch = r.Get(); ch && ch->_parent == go && ch->_activeSelf)
            ActivateTree(ch);
    }
}

// Stops the routines of all the object's components before the first OnDisable, then goes down to
// the children. Children inactive by themselves are skipped, as their subtree was already off.
void Engine::DeactivateTree(GameObject* go)
{
    // Routines stop with their object's deactivation.
    for (auto& c : go->_components)
        StopRoutines(c.get());
    std::vector<Ref<Component>> comps;
    for (auto& c : go->_components)
        comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.Get(); c && c->_enabledActive)
            DisableComponent(c);
    std::vector<Ref<GameObject>> children;
    for (auto& ch : go->_children)
        children.emplace_back(ch.get());
    for (auto& r : children)
        if (GameObject* ch = r.Get(); ch && ch->_activeSelf)
            DeactivateTree(ch);
}

// The state is set before OnEnable, so a nested activation sees the component as enabled and does
// not call OnEnable twice. _startsDue is raised because a behaviour that was disabled until now
// may still lack its Start.
void Engine::EnableComponent(Component* c)
{
    NoteLayoutChange();
    c->_enabledActive = true;
    _startsDue = true;
    Guard(c, [c] { c->OnEnable(); });
}

void Engine::DisableComponent(Component* c)
{
    NoteLayoutChange();
    c->_enabledActive = false;
    Guard(c, [c] { c->OnDisable(); });
    c->RaiseDisabled();
}

// Compares the state in the whole hierarchy before and after a change. Switching on a child under
// an inactive parent gives false both times, so no callback runs.
void Engine::ActiveChanged(GameObject* go, bool wasActive)
{
    bool now = go->activeInHierarchy();
    if (now == wasActive)
        return;
    if (now)
        ActivateTree(go);
    else
        DeactivateTree(go);
}

// ---- destruction ----------------------------------------------------------------------------

void Engine::DestroyDeferred(Object* target, float delay)
{
    if (!target || !target->IsAlive())
        return;
    // The delay counts in scaled time: a delay of 2 asked for at time 10 falls due at 12, and a
    // time scale of 0 holds it back. A zero or negative delay goes straight to the queue.
    if (delay > 0) {
        _delayedDestroys.push_back({Ref<Object>(target), _time.time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->_pendingDestroy)
            return;
        go->_pendingDestroy = true;
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->_pendingDestroy)
            return;
        c->_pendingDestroy = true;
    }
    _destroyQueue.emplace_back(target);
}

void Engine::FlushDestroyQueue()
{
    for (auto it = _delayedDestroys.begin(); it != _delayedDestroys.end();) {
        if (!it->target) {
            it = _delayedDestroys.erase(it);
        } else if (it->due <= _time.time) {
            _destroyQueue.push_back(it->target);
            it = _delayedDestroys.erase(it);
        } else {
            ++it;
        }
    }
    // Destroy callbacks may queue more; run until the queue is empty.
    while (!_destroyQueue.empty()) {
        // The batch is moved out before it runs, because a callback that queues another destroy
        // would otherwise grow the vector under the loop. A target that has died in the meantime,
        // or is listed twice, is skipped through its Ref.
        auto queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& r : queue) {
            Object* o = r.Get();
            if (!o)
                continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyObjectNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

// All components of the object are marked before the first OnDestroy, so a handler that destroys a
// sibling component finds it already going and changes nothing. OnDestroy goes only to components
// that had Awake, while RaiseDestroyed is called for each.
void Engine::DestroyCallbacks(GameObject* go)
{
    for (auto& c : go->_components) {
        StopRoutines(c.get());
        c->_destroying = true;
    }
    for (auto& c : go->_components) {
        Component* raw = c.get();
        if (c->_awoken)
            Guard(raw, [raw] { raw->OnDestroy(); });
        raw->RaiseDestroyed();
    }
    std::vector<GameObject*> children;
    for (auto& ch : go->_children)
        children.push_back(ch.get());
    for (GameObject* ch : children)
        if (!ch->_destroying) {
            ch->_destroying = true;
            DestroyCallbacks(ch);
        }
}

void Engine::MarkTreeDead(GameObject* go)
{
    for (auto& c : go->_components)
        c->MarkDead();
    for (auto& ch : go->_children)
        MarkTreeDead(ch.get());
    go->MarkDead();
}

// Order matters here: OnDisable for the tree, then OnDestroy, then the dead marks, then the move
// to the graveyard. The tree is marked only after the last OnDestroy, so handlers can still reach
// their relatives.
void Engine::DestroyObjectNow(GameObject* go)
{
    if (!go || !go->IsAlive() || go->_destroying)
        return;
    if (go->activeInHierarchy())
        DeactivateTree(go);
    // An OnDisable may have destroyed this very object, and then the inner call has done the work.
    if (!go->IsAlive() || go->_destroying)
        return;
    go->_destroying = true;
    DestroyCallbacks(go);
    MarkTreeDead(go);
    // The memory is kept for now, since the object's own methods may still be on the call stack.
    if (auto owned = Detach(go))
        _graveObjects.push_back(std::move(owned));
}

// Takes one component through the same stages as a whole object: routines stopped, OnDisable,
// OnDestroy, dead mark, graveyard.
void Engine::DestroyComponentNow(Component* c)
{
    if (!c || !c->IsAlive() || c->_destroying)
        return;
    GameObject* go = c->_gameObject;
    if (c == go->_transform) {
        Debug::LogError("A transform cannot be removed from its object; destroy the object instead.", go);
        return;
    }
    StopRoutines(c);
    if (c->_enabledActive)
        DisableComponent(c);
    if (!c->IsAlive() || c->_destroying)
        return;
    c->_destroying = true;
    if (c->_awoken)
        Guard(c, [c] { c->OnDestroy(); });
    c->RaiseDestroyed();
    c->MarkDead();
    NoteLayoutChange();
    auto& list = go->_components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) {
        _graveComponents.push_back(std::move(*it));
        list.erase(it);
    }
}

void Engine::FlushGraveyard()
{
    // The lists hold the dead until something is buried; a frame without a burial walks none.
    if (_graveObjects.empty() && _graveComponents.empty())
        return;
    // Destructors of dead objects may not reach back into the world; they only free memory.
    while (!_graveObjects.empty() || !_graveComponents.empty()) {
        // The dead are moved to locals and freed at the end of each pass; the loop repeats in case
        // a destructor adds more.
        auto objects = std::move(_graveObjects);
        auto components = std::move(_graveComponents);
        _graveObjects.clear();
        _graveComponents.clear();
    }
    // Entries share ownership of the life token, so it can still be read although the component's
    // memory is gone.
    std::erase_if(_updates, [](const BehaviourEntry& b) { return !b.life->alive; });
    std::erase_if(_lateUpdates, [](const BehaviourEntry& b) { return !b.life->alive; });
    std::erase_if(_newBehaviours, [](const BehaviourEntry& b) { return !b.life->alive; });
    std::erase_if(_unstarted, [](const BehaviourEntry& b) { return !b.life->alive; });
}

// Hands over ownership from the parent's children or the scene's roots, with no callbacks. Returns
// null when the object is in neither list. The scene pointer stays as it was until AddRoot sets
// it.
std::unique_ptr<GameObject> Engine::Detach(GameObject* go)
{
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (go->_parent)
        list = &go->_parent->_children;
    else if (go->_scene)
        list = &go->_scene->_roots;
    if (!list)
        return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [go](const auto& p) { return p.get() == go; });
    if (it == list->end())
        return nullptr;
    auto owned = std::move(*it);
    list->erase(it);
    go->_parent = nullptr;
    NoteLayoutChange();
    return owned;
}

// With three roots, index 1 makes the object the second root, while -1 or 5 puts it at the end.
void Engine::AddRoot(Scene* scene, std::unique_ptr<GameObject> go, int index)
{
    NoteLayoutChange();
    go->_scene = scene;
    go->_parent = nullptr;
    auto& roots = scene->_roots;
    if (index < 0 || static_cast<size_t>(index) > roots.size())
        roots.push_back(std::move(go));
    else
        roots.insert(roots.begin() + index, std::move(go));
}

void Engine::KeepAcrossLoads(GameObject* go)
{
    if (!go || !go->IsAlive())
        return;
    if (go->_parent) {
        Debug::LogWarning(
            "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.", go);
        return;
    }
    Scene* keep = persistentScene();
    if (go->_scene == keep)
        return;
    // The object changes scenes without being deactivated, so its components get no callbacks and
    // its routines keep running.
    if (auto owned = Detach(go))
        AddRoot(keep, std::move(owned));
}

// ---- scenes ---------------------------------------------------------------------------------

Scene* Engine::persistentScene()
{
    if (!_persistentScene)
        _persistentScene = std::make_unique<Scene>(kPersistentSceneName, -1);
    return _persistentScene.get();
}

// The active scene comes first, so its objects are visited before the persistent ones in teardown
// and application events.
std::vector<Scene*> Engine::loadedScenes() const
{
    std::vector<Scene*> out;
    if (_activeScene)
        out.push_back(_activeScene.get());
    if (_persistentScene)
        out.push_back(_persistentScene.get());
    return out;
}

int Engine::FindSceneIndex(const std::string& name) const
{
    for (size_t i = 0; i < _sceneDefs.size(); ++i)
        if (_sceneDefs[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Outside a frame a plain load happens before this returns, with its destroys and freed memory.
// Asked for in frame 10, a plain load runs at the end of frame 10 and an asynchronous one at the
// end of frame 11.
void Engine::RequestLoad(int buildIndex, bool async, std::shared_ptr<AsyncOperation> op)
{
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= _sceneDefs.size()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it has not been added to the build settings.");
        return;
    }
    _loadRequests.push_back(_sceneDefs[static_cast<size_t>(buildIndex)].name);
    if (!async && !_inFrame) {
        PerformLoad(buildIndex);
        FlushDestroyQueue();
        FlushGraveyard();
        return;
    }
    // A load asked for in a frame runs at its end; an asynchronous one a frame later.
    int64_t notBefore = async ? _time.frameCount + 1 : _time.frameCount;
    _pendingLoads.push_back({buildIndex, notBefore, std::move(op)});
}

void Engine::RunPendingLoads()
{
    while (!_pendingLoads.empty()) {
        auto it = std::find_if(_pendingLoads.begin(), _pendingLoads.end(),
                               [this](const PendingLoad& p) { return p.notBeforeFrame <= _time.frameCount; });
        if (it == _pendingLoads.end())
            return;
        // The entry is taken out before loading, because callbacks may request another load and so
        // move the vector. A plain load requested there is already due and runs in this same loop.
        PendingLoad load = std::move(*it);
        _pendingLoads.erase(it);
        PerformLoad(load.buildIndex);
        if (load.operation)
            Guard(nullptr, [&] { load.operation->Complete(); });
        // Objects that destroy themselves while loading never reach their first frame.
        FlushDestroyQueue();
    }
}

// Replaces the active scene and leaves the persistent one alone. The old objects get their
// callbacks while their scene is still active, then the builder fills the new one.
void Engine::PerformLoad(int buildIndex)
{
    const SceneDef& def = _sceneDefs[static_cast<size_t>(buildIndex)];
    if (_activeScene) {
        for (GameObject* root : _activeScene->GetRootGameObjects())
            DestroyObjectNow(root);
    }
    auto old = std::move(_activeScene);
    _activeScene = std::make_unique<Scene>(def.name, buildIndex);
    Scene* scene = _activeScene.get();
    {
        // The scope closes before the signal below, so listeners find the new objects after Awake
        // and OnEnable. Their Start comes in the next frame.
        ConstructionScope scope(*this);
        Guard(nullptr, [&] { def.builder(*scene); });
    }
    Guard(nullptr, [&] { _sceneLoaded.Emit(scene, LoadSceneMode::Single); });
    // The old scene's objects are dead already; their memory goes with the graveyard.
    old.reset();
}

// ---- routines -------------------------------------------------------------------------------

Engine::RoutineEntry* Engine::FindRoutine(int64_t id)
{
    auto it = _routines.find(id);
    return it == _routines.end() ? nullptr : it->second.get();
}

// Runs the body up to its first wait before returning, so a short routine may have ended by then.
// Ids begin at 1, which leaves 0 to mean no parent and nothing waited on.
RoutineHandle Engine::StartRoutine(Component* owner, Routine::Handle handle, int64_t parentId)
{
    auto entry = std::make_unique<RoutineEntry>();
    int64_t id = _nextRoutineId++;
    entry->id = id;
    entry->owner = owner;
    entry->ownerLife = owner->lifeToken();
    entry->handle = handle;
    entry->parentId = parentId;
    _routines.emplace(id, std::move(entry));
    StepRoutine(id);
    return RoutineHandle(id);
}

// Resumes a routine once and then reads what it left in its promise: an error, the end, a nested
// routine or a wait. The running flag stops the routine from being resumed inside itself and keeps
// SweepRoutines from freeing a frame that is executing.
void Engine::StepRoutine(int64_t id)
{
    RoutineEntry* e = FindRoutine(id);
    if (!e || e->stopped || !e->ownerLife->alive || e->running)
        return;
    e->running = true;
    e->handle.resume();
    e = FindRoutine(id);
    e->running = false;
    auto& promise = e->handle.promise();
    if (promise.error) {
        auto error = std::exchange(promise.error, nullptr);
        Component* owner = e->ownerLife->alive ? e->owner : nullptr;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& ex) {
            Debug::LogException(ex, owner);
        } catch (...) {
            Debug::LogError("Unknown exception in a routine", owner);
        }
        e->stopped = true;
    }
    // The body may have stopped itself, for instance by deactivating its own object. The frame is
    // then left for SweepRoutines.
    if (e->stopped)
        return;
    if (e->handle.done()) {
        e->stopped = true;
        int64_t parent = e->parentId;
        // A routine that waited for this one goes on at once.
        if (parent)
            if (RoutineEntry* p = FindRoutine(parent); p && p->waitingOn == id) {
                p->waitingOn = 0;
                p->handle.promise().wait = std::monostate{};
                StepRoutine(parent);
            }
        return;
    }
    e->yieldFrame = _time.frameCount;
    // Say routine 7 yields a nested one and the next id is 8: 7 waits on 8, and StartRoutine then
    // hands out 8. If 8 ends without waiting, it resumes 7 inside that call.
    if (auto nested = std::exchange(promise.nested, nullptr)) {
        Component* owner = e->owner;
        // The id is known before the nested routine runs, so its end finds this one waiting.
        e->waitingOn = _nextRoutineId;
        // By the time this returns the waiting routine may have moved on or ended, so its entry is
        // not touched again.
        StartRoutine(owner, nested, id);
        return;
    }
    // Time waits become a moment on their own clock: 1.5 seconds asked for at time 5 ends in the
    // first later frame whose time is at least 6.5.
    if (auto* w = std::get_if<WaitForSeconds>(&promise.wait))
        e->resumeAt = _time.time + w->seconds;
    else if (auto* wr = std::get_if<WaitForSecondsRealtime>(&promise.wait))
        e->resumeAt = _time.unscaledTime + wr->seconds;
    else if (auto* h = std::get_if<RoutineHandle>(&promise.wait)) {
        RoutineEntry* other = FindRoutine(h->id());
        if (other && !other->stopped && other->id != id) {
            e->waitingOn = other->id;
            other->parentId = id;
        } else {
            // A routine that has ended, or the routine itself, could never wake this one, so the
            // wait shrinks to one frame.
            promise.wait = NextFrame{};
        }
    }
}

// A routine waiting on another is never ready here; StepRoutine wakes it when the other one ends.
// The end-of-frame pass takes only end-of-frame waits, and the earlier pass takes the rest.
bool Engine::WaitSatisfied(RoutineEntry& e, bool endOfFrame)
{
    if (e.waitingOn)
        return false;
    auto& wait = e.handle.promise().wait;
    if (endOfFrame)
        return std::holds_alternative<WaitForEndOfFrame>(wait);
    if (std::holds_alternative<WaitForEndOfFrame>(wait))
        return false;
    // A routine that yielded in frame 12 goes on in frame 13 at the earliest, even if its
    // condition already holds. End-of-frame waits are answered above this check, so they can end
    // in the frame they began.
    if (e.yieldFrame >= _time.frameCount)
        return false;
    if (std::holds_alternative<WaitForSeconds>(wait))
        return _time.time >= e.resumeAt;
    if (std::holds_alternative<WaitForSecondsRealtime>(wait))
        return _time.unscaledTime >= e.resumeAt;
    if (auto* u = std::get_if<WaitUntil>(&wait)) {
        bool ok = false;
        // A missing predicate counts as met. One that throws leaves ok false, so the error is
        // logged and the predicate is asked again next frame.
        Guard(e.ownerLife->alive ? e.owner : nullptr, [&] { ok = !u->predicate || u->predicate(); });
        return ok;
    }
    if (auto* w = std::get_if<WaitWhile>(&wait)) {
        bool ok = false;
        Guard(e.ownerLife->alive ? e.owner : nullptr, [&] { ok = !w->predicate || !w->predicate(); });
        return ok;
    }
    return true; // next frame
}

// Works from the ids present at the start, in the order the routines were started. A routine
// started by another during the pass is not visited, and each one is looked up again because an
// earlier step may have stopped it.
void Engine::RunRoutines(bool endOfFrame)
{
    SweepRoutines();
    std::vector<int64_t> ids;
    ids.reserve(_routines.size());
    for (auto& [id, e] : _routines)
        ids.push_back(id);
    for (int64_t id : ids) {
        RoutineEntry* e = FindRoutine(id);
        if (!e || e->stopped || e->running || !e->ownerLife->alive)
            continue;
        if (WaitSatisfied(*e, endOfFrame))
            StepRoutine(id);
    }
}

// Only marks the entries, since the caller may itself be one of these routines; the frames are
// freed in SweepRoutines.
void Engine::StopRoutines(Component* owner)
{
    for (auto& [id, e] : _routines)
        if (e->owner == owner)
            e->stopped = true;
}

void Engine::StopRoutine(int64_t id)
{
    if (RoutineEntry* e = FindRoutine(id))
        e->stopped = true;
}

// Frees routines that were stopped or whose owner died. One that is running is kept until a later
// sweep, as destroying a coroutine that is not suspended is undefined.
void Engine::SweepRoutines()
{
    for (auto it = _routines.begin(); it != _routines.end();) {
        RoutineEntry& e = *it->second;
        if ((e.stopped || !e.ownerLife->alive) && !e.running) {
            if (e.handle)
                e.handle.destroy();
            it = _routines.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
