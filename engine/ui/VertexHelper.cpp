/*
 * Holds a mesh in one of two forms, quads or a triangle list, with _asTriangles telling which one
 * is current. The first triangle stream added converts the quads for good, until Clear. Indices
 * and counts refer to the current form.
 */
#include "engine/ui/VertexHelper.h"

#include "engine/GameObject.h"

namespace engine {

int VertexHelper::currentVertCount() const
{
    // One quad counts as 4 vertices before the conversion and as 6 after it.
    return static_cast<int>(_asTriangles ? _triangles.size() : _quads.size());
}

void VertexHelper::Clear()
{
    _quads.clear();
    _triangles.clear();
    _asTriangles = false;
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& out) const
{
    out = Triangles();
}

std::vector<UIVertex> VertexHelper::Triangles() const
{
    if (_asTriangles)
        return _triangles;
    std::vector<UIVertex> out;
    out.reserve(_quads.size() / 4 * 6);
    // Needs four vertices from q on, so a trailing incomplete quad is left out: 6 vertices give
    // one quad and 6 output vertices.
    for (size_t q = 0; q + 3 < _quads.size(); q += 4)
        for (size_t k : {0, 1, 2, 2, 3, 0})
            out.push_back(_quads[q + k]);
    return out;
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& triangles)
{
    // Quads already present are converted first, so the new triangles follow them instead of
    // replacing them.
    if (!_asTriangles) {
        _triangles = Triangles();
        _quads.clear();
        _asTriangles = true;
    }
    _triangles.insert(_triangles.end(), triangles.begin(), triangles.end());
}

void VertexHelper::PopulateUIVertex(UIVertex& v, int index) const
{
    const auto& list = _asTriangles ? _triangles : _quads;
    // An index out of range leaves v as the caller passed it.
    if (index >= 0 && static_cast<size_t>(index) < list.size())
        v = list[static_cast<size_t>(index)];
}

void VertexHelper::SetUIVertex(const UIVertex& v, int index)
{
    auto& list = _asTriangles ? _triangles : _quads;
    if (index >= 0 && static_cast<size_t>(index) < list.size())
        list[static_cast<size_t>(index)] = v;
}

} // namespace engine
