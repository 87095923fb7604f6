#pragma once

#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <vector>

namespace engine {

// Geometry as handed to a renderer: vertices, their texture coordinates, and index triples.
struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    void Clear()
    {
        vertices.clear();
        uv.clear();
        triangles.clear();
    }
};

} // namespace engine
