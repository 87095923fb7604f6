#pragma once

#include "engine/Routine.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

#include <memory>

// A transition effect: what the overlay shows it with, and the routine that animates it while
// the next scene loads. None from a getter means the manager's default.
class TransitionDelegate {
public:
    virtual ~TransitionDelegate() = default;
    virtual std::shared_ptr<engine::Shader> GetShader() = 0;
    virtual std::shared_ptr<engine::Mesh> GetMesh() = 0;
    virtual std::shared_ptr<engine::Texture2D> GetTexture() = 0;
    virtual engine::Routine Play() = 0;
};
