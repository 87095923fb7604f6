/*
 * Measures a label and builds its mesh, both by handing the same string and settings to
 * TextGenerator. No layout is kept here: each call lays the text out again at the rectangle's
 * current width. The override replaces the preferred sizes only; line counts and quads still come
 * from the real text.
 */
#include "engine/ui/Text.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::SetText(std::string t)
{
    // Compared before the move below empties t. Setting an equal string notes no layout change,
    // yet still marks the vertices dirty.
    if (t != _text)
        NoteLayoutChange();
    _text = std::move(t);
    SetVerticesDirty();
}

namespace {
float RectWidth(const Text& t)
{
    auto* rt = t.rectTransform();
    return rt ? rt->rect().width : 0;
}
} // namespace

float Text::preferredWidth() const
{
    if (_override)
        return _override->x;
    return TextGenerator::PreferredWidth(_text, _settings);
}

float Text::preferredHeight() const
{
    if (_override)
        return _override->y;
    return TextGenerator::PreferredHeight(_text, _settings, RectWidth(*this));
}

int Text::lineCount() const
{
    return LineCountForWidth(RectWidth(*this));
}

int Text::LineCountForWidth(float width) const
{
    return TextGenerator::LineCount(_text, _settings, width);
}

void Text::BuildQuads(VertexHelper& vh) const
{
    auto* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    Color32 c = Color32::From(color());
    auto lines = TextGenerator::Lines(_text, _settings, r.width);
    auto origins = TextGenerator::LineOrigins(_text, _settings, _alignment, r.width, r.height);
    std::vector<UIVertex> quads;
    for (auto& ch : TextGenerator::Layout(_text, _settings, r.width)) {
        // Origins run down from the box's top while mesh y runs up: with yMax 50, origin y 10 and
        // line height 20, top is 40 and bottom 20.
        const auto line = static_cast<size_t>(ch.line);
        float top = r.yMax() - origins[line].y;
        float left = r.xMin() + origins[line].x + ch.x;
        float bottom = top - lines[line].height;
        quads.push_back({{left, bottom, 0}, c, {0, 0}});
        quads.push_back({{left, top, 0}, c, {0, 1}});
        quads.push_back({{left + ch.width, top, 0}, c, {1, 1}});
        quads.push_back({{left + ch.width, bottom, 0}, c, {1, 0}});
    }
    vh = VertexHelper(std::move(quads));
}

std::vector<UIVertex> Text::GenerateMesh() const
{
    VertexHelper vh;
    BuildQuads(vh);
    // Modifiers share one helper, so each works on what the previous one left.
    for (Component* c : gameObject()->components())
        if (auto* m = dynamic_cast<IMeshModifier*>(c); m && c->enabled())
            m->ModifyMesh(vh);
    return vh.Triangles();
}

} // namespace engine
