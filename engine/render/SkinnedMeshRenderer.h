#pragma once

#include "engine/Component.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace engine {

// Draws a deformable mesh; nothing is drawn headless. It keeps a weight (0 to 100) per blend shape
// of its shared mesh.
class SkinnedMeshRenderer : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    // Every weight starts at 0.
    void SetSharedMesh(std::shared_ptr<Mesh> m)
    {
        _mesh = std::move(m);
        _weights.assign(_mesh ? _mesh->blendShapeNames.size() : 0, 0.0f);
    }

    // 0 for an index outside the mesh's shapes; setting one is ignored.
    float GetBlendShapeWeight(int index) const
    {
        return index >= 0 && index < static_cast<int>(_weights.size()) ? _weights[static_cast<size_t>(index)]
                                                                       : 0;
    }
    void SetBlendShapeWeight(int index, float weight)
    {
        if (index >= 0 && index < static_cast<int>(_weights.size()))
            _weights[static_cast<size_t>(index)] = weight < 0 ? 0 : (weight > 100 ? 100 : weight);
    }

private:
    std::shared_ptr<Mesh> _mesh;
    std::vector<float> _weights;
};

} // namespace engine
