/*
 * Runs a scene change as one coroutine. A public call records the target, and Begin starts
 * Transition, which dresses the overlay, hands control to the effect's Play and clears the overlay
 * afterwards. The effect calls back into LoadLevelAsync, IsLevelLoaded and TickMaterialProgress,
 * which work on the target and material kept here. The loading flags live apart from that path:
 * the end of a transition does not clear them, FinishLoadData and SetFinishLoadData do.
 */
#include "services/transitions/TransitionManager.h"

#include "engine/Lifetime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "foundation/CameraHelper.h"
#include "foundation/TextureHelper.h"
#include "services/transitions/FadeTransition.h"

#include <limits>

void TransitionManager::Awake()
{
    SceneSingleton<TransitionManager>::Awake();
    if (Registered() != this)
        return; // a duplicate: its object is on its way out

    // A camera already on the object is used with its own settings; only one added here is
    // configured. It clears nothing, so the scene below stays visible around or through the
    // overlay.
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) {
        camera = gameObject()->AddComponent<engine::Camera>();
        camera->SetClearFlags(engine::CameraClearFlags::Nothing);
        // Only bit 31 is set, so this camera draws the overlay layer and nothing else.
        camera->SetCullingMask(1 << TransitionLayer);
        camera->SetOrthographic(true);
        if (auto* main = engine::Camera::main())
            camera->SetOrthographicSize(main->orthographicSize());
        camera->SetNearClipPlane(-1);
        camera->SetFarClipPlane(1);
        camera->SetDepth(std::numeric_limits<float>::max());
    }
    _camera = camera;
    // The quad is derived from the camera, so this has to follow the camera setup above.
    if (!_screenQuad)
        _screenQuad = std::make_shared<engine::Mesh>(CameraHelper::GetMesh(*camera));

    _meshFilter = gameObject()->AddComponent<engine::MeshFilter>();
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) {
        renderer = gameObject()->AddComponent<engine::MeshRenderer>();
        renderer->SetShadowCastingMode(engine::ShadowCastingMode::Off);
        renderer->SetReceiveShadows(false);
        renderer->SetReflectionProbeUsage(engine::ReflectionProbeUsage::Off);
    }
    _meshRenderer = renderer;
    _material = renderer->material();

    gameObject()->SetLayer(TransitionLayer);
    // Both stay off until Transition switches them on, so an idle manager draws nothing.
    camera->SetEnabled(false);
    renderer->SetEnabled(false);
}

// Null entries in the list are skipped and the first shader with a matching name wins.
std::shared_ptr<engine::Shader> TransitionManager::FindShader(const std::string& name) const
{
    for (const auto& shader : shaders)
        if (shader && shader->name() == name)
            return shader;
    return engine::Shader::Find(name);
}

void TransitionManager::FadeTransitionScene(const std::string& levelName, bool watingForLoadData,
                                            Callback callback)
{
    // Set before the coroutine starts, so code that polls the flags sees them from this call on
    // and not only after the initial delay.
    _isLoadingScene = true;
    _isLoadingData = watingForLoadData;
    // A negative level marks a target given by name; LoadLevelAsync and IsLevelLoaded then use
    // _levelName.
    _level = -1;
    _levelName = levelName;
    Begin(std::make_shared<FadeTransition>(), std::move(callback));
}

void TransitionManager::FadeTransitionScene(int level, bool, Callback callback)
{
    _level = level;
    _levelName.clear();
    Begin(std::make_shared<FadeTransition>(), std::move(callback));
}

void TransitionManager::TransitionScene(int level, std::shared_ptr<TransitionDelegate> transitionDelegate,
                                        Callback callback)
{
    _level = level;
    _levelName.clear();
    Begin(std::move(transitionDelegate), std::move(callback));
}

void TransitionManager::TransitionScene(const std::string& levelName,
                                        std::shared_ptr<TransitionDelegate> transitionDelegate,
                                        Callback callback)
{
    _level = -1;
    _levelName = levelName;
    Begin(std::move(transitionDelegate), std::move(callback));
}

// Leaves the stored target as it is, so an effect that calls LoadLevelAsync loads whichever target
// was set last.
void TransitionManager::TransitionScene(std::shared_ptr<TransitionDelegate> transitionDelegate,
                                        Callback callback)
{
    Begin(std::move(transitionDelegate), std::move(callback));
}

// A null effect is logged and dropped: no coroutine starts, the callback is not called and the
// finished flag keeps its value.
void TransitionManager::Begin(std::shared_ptr<TransitionDelegate> effect, Callback callback)
{
    if (!effect) {
        engine::Debug::LogError("A transition needs an effect", this);
        return;
    }
    _isTransitionFinished = false;
    StartCoroutine(Transition(std::move(effect), std::move(callback)));
}

// The effect and callback are taken by value, so the coroutine keeps them alive across its yields.
engine::Routine TransitionManager::Transition(std::shared_ptr<TransitionDelegate> effect, Callback callback)
{
    co_yield engine::WaitForSeconds{DelayTimeToTransition};
    // The scene being left loses its input; the next one brings its own event system.
    if (auto* events = engine::EventSystem::current())
        events->SetEnabled(false);
    // Lets the frame finish drawing before a screenshot of it may be taken below.
    co_yield engine::WaitForEndOfFrame{};

    auto texture = effect->GetTexture();
    _material->SetMainTexture(texture ? texture : TextureHelper::GetScreenshot());
    auto mesh = effect->GetMesh();
    if (auto* filter = _meshFilter.Get())
        filter->SetMesh(mesh ? mesh : _screenQuad);
    auto shader = effect->GetShader();
    _material->SetShader(shader ? shader : FindShader("Transitions/Texture With Alpha"));
    // Undoes the tint an earlier effect may have left, such as the colour FadeTransition sets; the
    // new effect can set its own in Play.
    _material->SetColor(engine::Color::white());
    if (auto* camera = _camera.Get())
        camera->SetEnabled(true);
    if (auto* renderer = _meshRenderer.Get())
        renderer->SetEnabled(true);

    // The overlay stays up until the effect's routine ends, so the effect decides how long the
    // transition lasts.
    co_yield effect->Play();

    if (auto* renderer = _meshRenderer.Get())
        renderer->SetEnabled(false);
    if (auto* camera = _camera.Get())
        camera->SetEnabled(false);
    // The material outlives the transition, so it must let go of the last texture here.
    _material->SetMainTexture(nullptr);
    if (auto* filter = _meshFilter.Get())
        filter->SetMesh(nullptr);
    if (callback)
        callback();
}

void TransitionManager::LoadLevelAsync()
{
    // Zero counts as a build index; only a negative level falls through to the name.
    if (_level >= 0)
        engine::SceneManager::LoadSceneAsync(_level);
    else
        engine::SceneManager::LoadSceneAsync(_levelName);
}

bool TransitionManager::IsLevelLoaded() const
{
    auto* active = engine::SceneManager::GetActiveScene();
    if (!active)
        return false;
    return _level >= 0 ? active->buildIndex() == _level : active->name() == _levelName;
}

engine::Routine TransitionManager::WaitForLevelToLoad()
{
    while (!IsLevelLoaded())
        co_yield engine::NextFrame{};
}

// Moves _Progress in a straight line over the duration. Reversed over 0.5 seconds, it stands at 1
// + 0.125 * -1 / 0.5 = 0.75 after 0.125 seconds and ends at 0.
engine::Routine TransitionManager::TickMaterialProgress(float duration, bool reverseDirection)
{
    const float start = reverseDirection ? 1.0f : 0.0f;
    const float step = reverseDirection ? -1.0f : 1.0f;
    float elapsed = 0;
    while (true) {
        elapsed += engine::Time::deltaTime();
        // A duration of zero or less fails this test at once, so the division is never reached and
        // the end value is set without a yield.
        if (elapsed < duration) {
            _material->SetFloat("_Progress", start + elapsed * step / duration);
            co_yield engine::NextFrame{};
            continue;
        }
        // Exactly the end value, whatever the frame times were.
        _material->SetFloat("_Progress", start + step);
        _isTransitionFinished = true;
        co_return;
    }
}

// Clearing the data flag releases the routines waiting on IsLoadingData, while IsLoadingScene
// stays true for another 1.5 seconds.
void TransitionManager::FinishLoadData()
{
    _isLoadingData = false;
    StartCoroutine(ClearLoadingSceneLater());
}

engine::Routine TransitionManager::ClearLoadingSceneLater()
{
    co_yield engine::WaitForSeconds{1.5f};
    _isLoadingScene = false;
}

// Clears both flags at once, without the delay that FinishLoadData leaves between them.
void TransitionManager::SetFinishLoadData()
{
    _isLoadingData = false;
    _isLoadingScene = false;
}
