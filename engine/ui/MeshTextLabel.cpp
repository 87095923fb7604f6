/*
 * Turns a label's text into character cells, link spans and per-font quads, and caches the result.
 * Readers pass through EnsureBuilt, which compares the current inputs with the key of the last
 * build and builds again when they differ. Build walks the source text, applying tags in step with
 * the characters TextGenerator placed. Callers edit colours in _info while drawing reads _drawn,
 * so an edit shows only once UpdateVertexData copies it across.
 */
#include "engine/ui/MeshTextLabel.h"

#include "engine/ColorUtility.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Slack for float rounding, so text that exactly fills the rectangle still fits.
constexpr float kEpsilon = 1e-4f;

Rect LabelRect(const MeshTextLabel& label)
{
    auto* rt = label.rectTransform();
    return rt ? rt->rect() : Rect{};
}
} // namespace

// Setters need not report changes because the inputs are compared by value here. An input added to
// the layout has to be added to the key too, or old cells would be kept.
MeshTextLabel::BuildKey MeshTextLabel::CurrentKey() const
{
    BuildKey key{text(),      GetGenerationSettings(),    color(),   LabelRect(*this).size(),
                 alignment(), font() ? font()->name : "", _autoSize, _sizeMin,
                 _sizeMax};
    // Without this, a font size set from outside would cause a rebuild that picks the same fitting
    // size again.
    if (_autoSize)
        key.settings.fontSize = 0; // chosen by the layout itself
    return key;
}

void MeshTextLabel::EnsureBuilt() const
{
    // Even a const read may build, which replaces the vectors in _info and _drawn. References into
    // them taken earlier do not survive that.
    if (!_built || !(*_built == CurrentKey()))
        const_cast<MeshTextLabel*>(this)->Build();
}

MeshTextInfo& MeshTextLabel::textInfo()
{
    EnsureBuilt();
    return _info;
}

const MeshTextInfo& MeshTextLabel::textInfo() const
{
    EnsureBuilt();
    return _info;
}

void MeshTextLabel::ForceMeshUpdate()
{
    Build();
}

void MeshTextLabel::UpdateVertexData()
{
    // If an input changed after the colours were written, this builds again and the push copies
    // the fresh colours instead.
    EnsureBuilt();
    for (size_t m = 0; m < _info.meshInfo.size(); ++m)
        _drawn[m] = _info.meshInfo[m].colors32;
    ++_pushCount;
}

const std::vector<Color32>& MeshTextLabel::drawnColors(int meshIndex) const
{
    // Static, so the reference returned for an index out of range stays valid.
    static const std::vector<Color32> none;
    EnsureBuilt();
    if (meshIndex < 0 || static_cast<size_t>(meshIndex) >= _drawn.size())
        return none;
    return _drawn[static_cast<size_t>(meshIndex)];
}

std::vector<Color32> MeshTextLabel::DrawnCharacterColors() const
{
    EnsureBuilt();
    std::vector<Color32> out;
    out.reserve(_info.characterInfo.size());
    for (const auto& ci : _info.characterInfo) {
        if (ci.character == '\n')
            continue;
        const auto mesh = static_cast<size_t>(ci.materialReferenceIndex);
        const auto vertex = static_cast<size_t>(ci.vertexIndex);
        // A visible character is represented by the first of its four vertices. A blank has none
        // and gives the colour its markup set.
        out.push_back(ci.isVisible && mesh < _drawn.size() && vertex < _drawn[mesh].size()
                          ? _drawn[mesh][vertex]
                          : ci.color);
    }
    return out;
}

// Steps down by 1 from the maximum, laying the text out at each size: with limits 72 and 18, text
// that first fits at 40 gives 40. If the limits are swapped, only _sizeMax is tried, and it is
// also the fallback.
float MeshTextLabel::FittingFontSize(Vector2 size) const
{
    TextGenerationSettings s = GetGenerationSettings();
    float low = std::min(_sizeMin, _sizeMax);
    for (float candidate = _sizeMax; candidate >= low; candidate -= 1) {
        s.fontSize = candidate;
        float height = TextGenerator::PreferredHeight(text(), s, size.x);
        float width = 0;
        for (auto& c : TextGenerator::Layout(text(), s, size.x))
            width = std::max(width, c.x + c.width);
        if (height <= size.y + kEpsilon && width <= size.x + kEpsilon)
            return candidate;
    }
    return low;
}

void MeshTextLabel::Build()
{
    Rect r = LabelRect(*this);
    // The size has to be settled before the settings are read for the layout below.
    if (_autoSize)
        SetFontSize(FittingFontSize(r.size()));
    _built = CurrentKey();

    const std::string& source = text();
    TextGenerationSettings s = GetGenerationSettings();
    auto laid = TextGenerator::Layout(source, s, r.width);
    auto lines = TextGenerator::Lines(source, s, r.width);
    auto origins = TextGenerator::LineOrigins(source, s, alignment(), r.width, r.height);
    auto tags = s.richText ? TextGenerator::FindTags(source) : std::vector<RichTextTag>{};

    _info = {};
    // Mesh 0 is the label's own font and exists even for empty text, so index 0 can be used as the
    // default.
    _info.meshInfo.push_back({font() ? font()->name : "", {}, {}});
    Color32 base = Color32::From(color());
    // Stacks of the colour and font in force. The bottom entry is the label's own and is not
    // popped, so a stray closing tag changes nothing.
    std::vector<Color32> colours{base};
    std::vector<int> fonts{0};
    // An index, since linkInfo may reallocate as links are added.
    std::optional<size_t> openLink;

    // A font that comes back reuses its mesh: fonts A, B, A make two meshes.
    auto meshFor = [this](const std::string& name) {
        for (size_t m = 0; m < _info.meshInfo.size(); ++m)
            if (_info.meshInfo[m].fontName == name)
                return static_cast<int>(m);
        _info.meshInfo.push_back({name, {}, {}});
        return static_cast<int>(_info.meshInfo.size() - 1);
    };
    auto closeLink = [&] {
        if (openLink) {
            auto& link = _info.linkInfo[*openLink];
            // A link opened at character 5 and closed when 9 exist has length 4.
            link.linkTextLength = _info.characterCount() - link.linkTextfirstCharacterIndex;
            openLink.reset();
        }
    };
    auto applyTag = [&](const RichTextTag& tag) {
        if (tag.name == "color") {
            if (tag.closing) {
                if (colours.size() > 1)
                    colours.pop_back();
            } else {
                // A value that cannot be parsed still pushes an entry, so its closing tag has one
                // to pop.
                Color c = ColorUtility::ParseHtml(tag.value).value_or(colours.back().ToColor());
                // Tag alpha is scaled by the label's, so fading the label fades tagged text: 0.5
                // under 0.5 gives about 0.25.
                colours.push_back(Color32::From(c.WithAlpha(c.a * color().a)));
            }
        } else if (tag.name == "font") {
            if (tag.closing) {
                if (fonts.size() > 1)
                    fonts.pop_back();
            } else {
                fonts.push_back(meshFor(tag.value));
            }
        } else if (tag.name == "link") {
            closeLink(); // links do not nest: a new one ends the open one
            if (!tag.closing) {
                _info.linkInfo.push_back({tag.value, _info.characterCount(), 0});
                openLink = _info.linkInfo.size() - 1;
            }
        }
    };

    size_t nextTag = 0;
    size_t nextLaid = 0;
    int line = 0;
    float lineEnd = 0;
    // Three cursors move together: i over source bytes, nextTag over tags and nextLaid over placed
    // characters. This relies on tags being in source order and on one placed entry per character
    // other than a line break.
    for (size_t i = 0; i < source.size();) {
        if (nextTag < tags.size() && tags[nextTag].offset == i) {
            applyTag(tags[nextTag]);
            i += tags[nextTag++].length;
            continue;
        }
        MeshTextCharacterInfo ci;
        ci.index = static_cast<int>(i);
        // Decoding moves i past the character, so the byte offset is taken first.
        ci.character = TextGenerator::DecodeUtf8(source, i);
        ci.color = colours.back();
        ci.materialReferenceIndex = fonts.back();
        // A line break keeps these values: a cell of no width at the end of the previous
        // character.
        float x = lineEnd, w = 0;
        if (ci.character != '\n' && nextLaid < laid.size()) {
            const auto& l = laid[nextLaid++];
            line = l.line;
            x = l.x;
            w = l.width;
            lineEnd = x + w;
        }
        ci.lineNumber = line;
        // A line break's cell closes the line it ends, and a text of tags alone has no line.
        const auto l = std::min(static_cast<size_t>(line), lines.size() - 1);
        // Line origins count down from the top edge: yMax 50 and origin y 20 put the line's top at
        // 30.
        float top = lines.empty() ? r.yMax() : r.yMax() - origins[l].y;
        float left = lines.empty() ? r.xMin() : r.xMin() + origins[l].x;
        float height = lines.empty() ? 0 : lines[l].height;
        ci.bottomLeft = {left + x, top - height};
        ci.topRight = {left + x + w, top};
        // Space and control characters get no quad, nor does a cell without width. Their
        // vertexIndex stays 0, so isVisible must be checked before using it.
        ci.isVisible = ci.character > ' ' && w > 0;
        if (ci.isVisible) {
            auto& mesh = _info.meshInfo[static_cast<size_t>(ci.materialReferenceIndex)];
            // The third visible character in a mesh starts at vertex 8. Vertices and colours grow
            // by four together, so one index serves both.
            ci.vertexIndex = static_cast<int>(mesh.vertices.size());
            mesh.vertices.push_back({ci.bottomLeft.x, ci.bottomLeft.y, 0});
            mesh.vertices.push_back({ci.bottomLeft.x, ci.topRight.y, 0});
            mesh.vertices.push_back({ci.topRight.x, ci.topRight.y, 0});
            mesh.vertices.push_back({ci.topRight.x, ci.bottomLeft.y, 0});
            mesh.colors32.insert(mesh.colors32.end(), 4, ci.color);
        }
        _info.characterInfo.push_back(ci);
        if (ci.character == '\n') {
            // Stepping after the break is stored keeps it on the line it ends, and a second break
            // lands at the start of the empty line.
            ++line;
            lineEnd = 0;
        }
    }
    // A link left open runs to the end of the text.
    closeLink();
    _info.lineCount = static_cast<int>(lines.size());
    _drawn.clear();
    for (auto& m : _info.meshInfo)
        _drawn.push_back(m.colors32);
}

void MeshTextLabel::BuildQuads(VertexHelper& vh) const
{
    EnsureBuilt();
    std::vector<UIVertex> quads;
    for (size_t m = 0; m < _info.meshInfo.size(); ++m) {
        const auto& mesh = _info.meshInfo[m];
        for (size_t v = 0; v < mesh.vertices.size(); ++v) {
            // Same corner order as the vertices Build adds: vertex 6 is corner 2, the upper right,
            // with {1, 1}.
            static constexpr Vector2 kUv[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            quads.push_back({mesh.vertices[v], _drawn[m][v], kUv[v % 4]});
        }
    }
    vh = VertexHelper(std::move(quads));
}

int MeshTextLabel::FindIntersectingLink(Vector2 screenPoint, const Camera* camera) const
{
    auto* rt = rectTransform();
    if (!rt)
        return -1;
    Vector2 p = RectTransformUtility::ScreenPointToLocalPoint(*rt, screenPoint, camera);
    const MeshTextInfo& info = textInfo();
    for (size_t k = 0; k < info.linkInfo.size(); ++k) {
        const auto& link = info.linkInfo[k];
        // Testing cell by cell keeps the space between the pieces of a wrapped link from counting
        // as a hit. Where cells share an edge, the earlier link wins.
        for (int c = link.linkTextfirstCharacterIndex;
             c < link.linkTextfirstCharacterIndex + link.linkTextLength; ++c) {
            const auto& ci = info.characterInfo[static_cast<size_t>(c)];
            // A break's cell has no width, but Contains includes edges, so it could otherwise be
            // hit.
            if (ci.character != '\n' && Rect{ci.bottomLeft.x, ci.bottomLeft.y,
                                             ci.topRight.x - ci.bottomLeft.x, ci.topRight.y - ci.bottomLeft.y}
                                            .Contains(p))
                return static_cast<int>(k);
        }
    }
    return -1;
}

} // namespace engine
