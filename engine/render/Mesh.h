#pragma once

#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <string>
#include <vector>

namespace engine {

// Geometry as handed to a renderer: vertices, their texture coordinates, and index triples.
struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    // Shapes the mesh can morph to, by name; a skinned mesh renderer weights them.
    std::vector<std::string> blendShapeNames;

    int blendShapeCount() const { return static_cast<int>(blendShapeNames.size()); }
    // Empty for an index outside the shapes.
    std::string GetBlendShapeName(int index) const
    {
        return index >= 0 && index < blendShapeCount() ? blendShapeNames[static_cast<size_t>(index)]
                                                       : std::string();
    }
    // -1 when absent.
    int GetBlendShapeIndex(const std::string& name) const
    {
        for (int i = 0; i < blendShapeCount(); ++i)
            if (blendShapeNames[static_cast<size_t>(i)] == name)
                return i;
        return -1;
    }

    void Clear()
    {
        vertices.clear();
        uv.clear();
        triangles.clear();
    }
};

} // namespace engine
