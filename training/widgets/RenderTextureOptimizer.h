#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Camera;
}

// Turns off multisampling of its camera's target texture: one sample per pixel.
class RenderTextureOptimizer : public engine::Component {
protected:
    void OnEnable() override;

private:
    engine::Ref<engine::Camera> _camera;
};
