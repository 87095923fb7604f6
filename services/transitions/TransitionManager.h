#pragma once

#include "engine/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "foundation/SceneSingleton.h"
#include "services/transitions/TransitionDelegate.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Changes scene behind a full-screen overlay: freezes the last frame on a quad in front of every
// camera, lets an effect animate it while the next scene loads, and removes it at the end. It
// also tells the next scene whether its data is still loading.
class TransitionManager : public SceneSingleton<TransitionManager> {
public:
    using Callback = std::function<void()>;

    // Render layer of the overlay, and the wait before the screenshot.
    static constexpr int TransitionLayer{31};
    static constexpr float DelayTimeToTransition{0.05f};

    void FadeTransitionScene(const std::string& levelName, bool watingForLoadData, Callback callback = {});
    void FadeTransitionScene(int level, bool watingForLoadData, Callback callback = {});
    void TransitionScene(int level, std::shared_ptr<TransitionDelegate> transitionDelegate,
                         Callback callback = {});
    void TransitionScene(const std::string& levelName, std::shared_ptr<TransitionDelegate> transitionDelegate,
                         Callback callback = {});
    void TransitionScene(std::shared_ptr<TransitionDelegate> transitionDelegate, Callback callback = {});

    void LoadLevelAsync();
    bool IsLevelLoaded() const;
    engine::Routine WaitForLevelToLoad();
    engine::Routine TickMaterialProgress(float duration, bool reverseDirection);
    void FinishLoadData();
    void SetFinishLoadData();

    bool IsLoadingData() const { return _isLoadingData; }
    bool IsLoadingScene() const { return _isLoadingScene; }
    bool TransitionFinished() const { return _isTransitionFinished; }
    const std::shared_ptr<engine::Material>& Material() const { return _material; }

    // A shader of `shaders` by name, else the platform's.
    std::shared_ptr<engine::Shader> FindShader(const std::string& name) const;

    std::vector<std::shared_ptr<engine::Shader>> shaders;

    engine::Camera* overlayCamera() const { return _camera.Get(); }
    engine::MeshFilter* overlayFilter() const { return _meshFilter.Get(); }
    engine::MeshRenderer* overlayRenderer() const { return _meshRenderer.Get(); }

protected:
    void Awake() override;

private:
    void Begin(std::shared_ptr<TransitionDelegate> effect, Callback callback);
    engine::Routine Transition(std::shared_ptr<TransitionDelegate> effect, Callback callback);
    engine::Routine ClearLoadingSceneLater();

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::MeshFilter> _meshFilter;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    std::shared_ptr<engine::Material> _material;
    // Built once, from the overlay camera.
    std::shared_ptr<engine::Mesh> _screenQuad;

    int _level{-1};
    std::string _levelName;
    bool _isTransitionFinished{true};
    bool _isLoadingData{false};
    bool _isLoadingScene{false};
};
