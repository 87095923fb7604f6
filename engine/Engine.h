#pragma once

#include "engine/Application.h"
#include "engine/AsyncOperation.h"
#include "engine/Debug.h"
#include "engine/LayoutChange.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Signal.h"
#include "engine/WallClock.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;
class Transform;

// Points in a frame where the platform's facilities plug in their per-frame work.
enum class FramePhase {
    Input,           // touches and pointer events
    MainThread,      // completed I/O: HTTP, web view, SDK callbacks
    AfterUpdate,     // timers and per-frame streams
    Tweens,          //
    Animation,       // the legacy clip players sample their states
    AfterLateUpdate, // per-late-frame streams
    EndOfFrame,      // end-of-frame streams
};
inline constexpr size_t kFramePhaseCount = 7;

struct FrameTime {
    double deltaTime{0};
    double unscaledDeltaTime{0};
    double time{0};
    double unscaledTime{0};
    double timeScale{1};
    int64_t frameCount{0};
};

// The world: scenes, objects, the frame loop and time. One engine is current at a time (the
// app's, or a test's); the static faces (Time, Application, SceneManager) read it.
class Engine {
public:
    explicit Engine(std::unique_ptr<WallClock> clock = nullptr, ApplicationInfo info = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // Counts the changes that may move a layout (engine/LayoutChange.h).
    uint64_t layoutRevision() const { return _layoutRevision; }

    // One frame, in this order: clocks; Input hooks; posted work and MainThread hooks; Start of new
    // components; Update; AfterUpdate hooks; routines waiting for a frame, seconds or a condition;
    // Tweens hooks; Animation hooks; LateUpdate; AfterLateUpdate hooks; end-of-frame routines and EndOfFrame
    // hooks; deferred destroys; a pending scene load.
    void RunFrame(double dt);
    bool inFrame() const { return _inFrame; }

    ApplicationInfo& application() { return _app; }
    WallClock& wallClock() { return *_clock; }
    const FrameTime& time() const { return _time; }
    void SetTimeScale(double scale) { _time.timeScale = scale; }

    [[nodiscard]] Connection AddFrameHook(FramePhase, std::function<void()>);
    // Any thread may post; the work runs on the main loop in the MainThread phase.
    void Post(std::function<void()>);

    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    // OnApplicationQuit to every component, then every object is destroyed.
    void Quit();
    bool quitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }

    std::mt19937& random() { return _random; }

    // Per-engine state of a facility (tween runner, input, the UI's registries, media stand-ins),
    // made on first use (from the engine when T takes one) and dropped after the engine's objects
    // but before its hooks, so one test's facility never leaks into the next.
    // Facilities ask for theirs every frame, so a type's number finds it without comparing type
    // names; the map owns them.
    template <class T> T& Extension()
    {
        const size_t number = ExtensionNumber<T>();
        if (number < _extensionsByNumber.size() && _extensionsByNumber[number])
            return *static_cast<T*>(_extensionsByNumber[number]);
        auto& slot = _extensions[std::type_index(typeid(T))];
        if (!slot) {
            if constexpr (std::is_constructible_v<T, Engine&>)
                slot = std::make_shared<T>(*this);
            else
                slot = std::make_shared<T>();
        }
        if (number >= _extensionsByNumber.size())
            _extensionsByNumber.resize(number + 1, nullptr);
        _extensionsByNumber[number] = slot.get();
        return *static_cast<T*>(slot.get());
    }

    // Layer names, 0 to 31.
    int NameToLayer(const std::string& name) const;
    std::string LayerToName(int layer) const;
    void SetLayerName(int layer, std::string name);

    // Runs a callback and logs what it throws, so one failing component never stops the frame.
    template <class F> static void Guard(const Object* context, F&& fn)
    {
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogException(e, context);
        } catch (...) {
            Debug::LogError("Unknown exception", context);
        }
    }

    // While a construction scope is open, new objects and components wait for Awake and OnEnable
    // until the outermost scope closes: a scene or a template is built whole first.
    class ConstructionScope {
    public:
        explicit ConstructionScope(Engine& e) : _engine(e) { ++_engine._constructionDepth; }
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Engine& _engine;
    };

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend void NoteLayoutChange();
    friend void Destroy(Object*, float);
    friend void DestroyImmediate(Object*);
    friend void DontDestroyOnLoad(Object*);
    friend GameObject* Instantiate(const class Prefab&, Transform*);

    struct BehaviourEntry {
        Component* component;
        std::shared_ptr<LifeToken> life;
        int order;
        int64_t sequence;
    };
    struct RoutineEntry {
        int64_t id{0};
        Component* owner{nullptr};
        std::shared_ptr<LifeToken> ownerLife;
        Routine::Handle handle{nullptr};
        int64_t parentId{0};  // a routine waiting for this one to end
        int64_t waitingOn{0}; // this routine waits for that one
        int64_t yieldFrame{0};
        double resumeAt{0};
        bool stopped{false};
        bool running{false};
    };
    struct SceneDef {
        std::string name;
        SceneBuilder builder;
    };
    struct PendingLoad {
        int buildIndex;
        int64_t notBeforeFrame;
        std::shared_ptr<AsyncOperation> operation;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        double due;
    };

    // Lifecycle
    void Attached(GameObject* go, Component* c);
    void ActiveChanged(GameObject* go, bool wasActive);
    void ActivateTree(GameObject* go);
    void DeactivateTree(GameObject* go);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void Touch(GameObject* go);
    void FinishConstruction();
    void RegisterBehaviour(Component* c);

    // Destruction
    void DestroyDeferred(Object* target, float delay);
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void DestroyCallbacks(GameObject* go);
    void MarkTreeDead(GameObject* go);
    void FlushDestroyQueue();
    void FlushGraveyard();
    std::unique_ptr<GameObject> Detach(GameObject* go);
    void AddRoot(Scene* scene, std::unique_ptr<GameObject> go, int index = -1);

    // Scenes
    Scene* activeScene() const { return _activeScene.get(); }
    Scene* persistentScene();
    std::vector<Scene*> loadedScenes() const;
    int FindSceneIndex(const std::string& name) const;
    void RequestLoad(int buildIndex, bool async, std::shared_ptr<AsyncOperation> op);
    void PerformLoad(int buildIndex);
    void RunPendingLoads();
    void KeepAcrossLoads(GameObject* go);

    // Routines
    RoutineHandle StartRoutine(Component* owner, Routine::Handle handle, int64_t parentId);
    void StepRoutine(int64_t id);
    void StopRoutines(Component* owner);
    void StopRoutine(int64_t id);
    void RunRoutines(bool endOfFrame);
    RoutineEntry* FindRoutine(int64_t id);
    bool WaitSatisfied(RoutineEntry& e, bool endOfFrame);
    void SweepRoutines();

    void RunHooks(FramePhase);
    void RunStarts();
    void RunUpdates(bool late);
    void DrainPosted();
    template <class F> void ForEachComponent(F&& f);

    std::unique_ptr<WallClock> _clock;
    ApplicationInfo _app;
    FrameTime _time;
    bool _inFrame{false};
    bool _quitRequested{false};
    Engine* _previous{nullptr};

    // Each hook is shared so that a phase can hold it while it runs (it may remove itself) without
    // copying the callable every frame.
    using Hook = std::pair<int, std::shared_ptr<const std::function<void()>>>;
    std::array<std::shared_ptr<std::vector<Hook>>, kFramePhaseCount> _hooks;
    int _nextHookId{1};
    std::mutex _postMutex;
    std::vector<std::function<void()>> _posted;

    // The behaviours each frame updates, and late-updates, by execution order; one whose class
    // turns out to have no such step leaves its list.
    std::vector<BehaviourEntry> _updates;
    std::vector<BehaviourEntry> _lateUpdates;
    std::vector<BehaviourEntry> _newBehaviours;
    // The behaviours not started yet, in execution order: a frame looks for starts only
    // among them.
    std::vector<BehaviourEntry> _unstarted;
    // A behaviour was registered or enabled since the start step last looked: until then no
    // unstarted one can be due, and the frames leave the list alone.
    bool _startsDue{false};
    int64_t _behaviourSequence{0};

    std::map<int64_t, std::unique_ptr<RoutineEntry>> _routines;
    int64_t _nextRoutineId{1};

    int _constructionDepth{0};
    std::vector<Ref<GameObject>> _touched;

    std::vector<Ref<Object>> _destroyQueue;
    std::vector<DelayedDestroy> _delayedDestroys;
    std::vector<std::unique_ptr<GameObject>> _graveObjects;
    std::vector<std::unique_ptr<Component>> _graveComponents;

    std::vector<SceneDef> _sceneDefs;
    std::unique_ptr<Scene> _activeScene;
    std::unique_ptr<Scene> _persistentScene;
    std::vector<PendingLoad> _pendingLoads;
    std::vector<std::string> _loadRequests;
    Signal<Scene*, LoadSceneMode> _sceneLoaded;

    std::array<std::string, 32> _layerNames;
    std::mt19937 _random{std::random_device{}()};
    // A number for each facility type, given on its first use in the process.
    static size_t NextExtensionNumber();
    template <class T> static size_t ExtensionNumber()
    {
        static const size_t number = NextExtensionNumber();
        return number;
    }
    std::vector<void*> _extensionsByNumber;
    uint64_t _layoutRevision{0};
    // Last, so facilities go first while hooks and the rest still stand.
    std::map<std::type_index, std::shared_ptr<void>> _extensions;
};

} // namespace engine
