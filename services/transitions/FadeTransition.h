#pragma once

#include "engine/Color.h"
#include "services/transitions/TransitionDelegate.h"

// Fades the frozen last frame to a colour, loads the target scene behind it, waits for the data
// to load, and fades back to the new scene.
class FadeTransition : public TransitionDelegate {
public:
    engine::Color color{engine::Color::black()};
    float duration{0.5f};

    std::shared_ptr<engine::Shader> GetShader() override;
    std::shared_ptr<engine::Mesh> GetMesh() override { return nullptr; }
    std::shared_ptr<engine::Texture2D> GetTexture() override { return nullptr; }
    engine::Routine Play() override;
};
