/*
 * On enabling, finds the camera beside it and sets its target texture, if there is one, to one
 * sample.
 */
#include "training/widgets/RenderTextureOptimizer.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"

void RenderTextureOptimizer::OnEnable()
{
    _camera = GetComponent<engine::Camera>();
    if (auto* camera = _camera.Get())
        if (const auto& target = camera->targetTexture())
            target->SetAntiAliasing(1);
}
