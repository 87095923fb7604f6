#pragma once

#include "engine/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

// Hands a mesh to the object's renderer. Meshes are shared: one screen quad may serve many filters.
class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> m) { _mesh = std::move(m); }

private:
    std::shared_ptr<Mesh> _mesh;
};

} // namespace engine
