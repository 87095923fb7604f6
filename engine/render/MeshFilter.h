#pragma once

#include "engine/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

// Holds the geometry a mesh renderer on the same object draws.
class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> m) { _mesh = std::move(m); }

private:
    std::shared_ptr<Mesh> _mesh;
};

} // namespace engine
