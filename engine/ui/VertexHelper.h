#pragma once

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <vector>

namespace engine {

struct UIVertex {
    Vector3 position{};
    Color32 color{};
    Vector2 uv0{};
};

// A graphic's mesh while modifiers rewrite it: quads of four vertices each, read back as a
// triangle list of six vertices per quad.
class VertexHelper {
public:
    VertexHelper() = default;
    explicit VertexHelper(std::vector<UIVertex> quads) : _quads(std::move(quads)) {}

    int currentVertCount() const;
    void Clear();
    // Six vertices per quad (0-1-2, 2-3-0), or the triangles given by AddUIVertexTriangleStream.
    void GetUIVertexStream(std::vector<UIVertex>& out) const;
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& triangles);
    void PopulateUIVertex(UIVertex& v, int index) const;
    void SetUIVertex(const UIVertex& v, int index);

    // The mesh as triangles.
    std::vector<UIVertex> Triangles() const;

private:
    std::vector<UIVertex> _quads;
    std::vector<UIVertex> _triangles;
    bool _asTriangles{false};
};

// A component on a graphic's object that rewrites the graphic's mesh after it is built.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(VertexHelper&) = 0;
};

} // namespace engine
