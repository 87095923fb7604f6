/*
 * Places a screen-space root canvas over the whole screen, and finds a canvas's root and the
 * canvas that orders its graphics. Changing the mode or scale, enabling, and a forced update lead
 * to FitToScreen, which returns at once for nested and world-space canvases. The scale factor can
 * be set by hand, but an enabled scaler replaces it during the fit.
 */
#include "engine/ui/Canvas.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::SetWorldCamera(Camera* c)
{
    _worldCamera = c;
}

void Canvas::SetRenderMode(RenderMode m)
{
    _renderMode = m;
    FitToScreen();
}

void Canvas::SetScaleFactor(float f)
{
    // FitToScreen divides by the factor, so zero, negative and NaN values become 1.
    _scaleFactor = f > 0 ? f : 1;
    FitToScreen();
}

bool Canvas::isRootCanvas() const
{
    GameObject* p = gameObject()->parent();
    // The search starts at the parent, otherwise a canvas would find itself.
    return !p || !p->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() const
{
    const Canvas* c = this;
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (auto* up = p->GetComponent<Canvas>())
            c = up;
    return const_cast<Canvas*>(c);
}

const Canvas* Canvas::sortingCanvas() const
{
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>();
            c && c->isActiveAndEnabled() && (c->_overrideSorting || c->isRootCanvas()))
            return c;
    return this;
}

void Canvas::FitToScreen()
{
    if (!isRootCanvas() || _renderMode == RenderMode::WorldSpace)
        return;
    auto* rt = transform() ? transform()->AsRect() : nullptr;
    if (!rt)
        return;
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        _scaleFactor = scaler->ComputeScaleFactor();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    rt->SetLocalScale({_scaleFactor, _scaleFactor, 1});
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // A 1080 by 1920 screen at factor 2 gives 540 by 960 units, which the scale turns back into
    // screen pixels.
    rt->SetSizeDelta({w / _scaleFactor, h / _scaleFactor});
    rt->SetAnchoredPosition({w / 2, h / 2});
}

void Canvas::OnEnable()
{
    FitToScreen();
}

void Canvas::ForceUpdateCanvases()
{
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->isRootCanvas())
            c->FitToScreen();
    // Layout comes after the fits, which may have resized the root rectangles.
    LayoutRebuilder::RebuildDirty();
}

} // namespace engine
