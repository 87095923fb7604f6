#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree. A root canvas in a screen-space mode covers the screen: its world units are
// screen pixels, its rectangle the screen divided by the scale factor. A nested canvas with
// overrideSorting draws (and is hit) in the order of its own sortingOrder.
class Canvas : public Component {
public:
    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode m);
    Camera* worldCamera() const { return _worldCamera.Get(); }
    void SetWorldCamera(Camera* c);

    bool overrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool v) { _overrideSorting = v; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int v) { _sortingOrder = v; }

    // Screen pixels per canvas unit (set by a canvas scaler, or by hand).
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float f);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas whose sortingOrder orders this one's graphics: itself when root or overriding.
    const Canvas* sortingCanvas() const;

    // Fits screen-space root canvases to the screen and rebuilds dirty layouts.
    static void ForceUpdateCanvases();
    void FitToScreen();

protected:
    void OnEnable() override;

private:
    RenderMode _renderMode{RenderMode::ScreenSpaceOverlay};
    Ref<Camera> _worldCamera;
    bool _overrideSorting{false};
    int _sortingOrder{0};
    float _scaleFactor{1};
};

} // namespace engine
