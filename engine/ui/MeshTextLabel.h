#pragma once

#include "engine/LayoutChange.h"
#include "engine/ui/MeshTextInfo.h"
#include "engine/ui/Text.h"

#include <memory>

namespace engine {

class Camera;

// The text-mesh renderer's label: a Text that also lays its characters out into per-font meshes
// whose 8-bit vertex colours callers can rewrite (link highlights), with link markup
// (<link="id">...</link>), colour and font tags, and auto-sizing between a minimum and a maximum.
//
// Layout is TextGenerator's, placed in the rectangle by the alignment, so the characters' cells are
// where TextPainter draws them. It is rebuilt when read after the text, settings, alignment,
// colour, font or rectangle size changed; rebuilding resets the vertex colours. Colours written into
// textInfo() reach the drawn mesh at UpdateVertexData().
class MeshTextLabel : public Text {
public:
    // The font's material (the graphic's material).
    const std::shared_ptr<Material>& fontSharedMaterial() const { return material(); }
    void SetFontSharedMaterial(std::shared_ptr<Material> m) { SetMaterial(std::move(m)); }

    // When on, the font size becomes the largest whole size from the maximum down to the minimum
    // at which the text fits the rectangle (the minimum when none does).
    bool enableAutoSizing() const { return _autoSize; }
    void SetEnableAutoSizing(bool v)
    {
        _autoSize = v;
        NoteLayoutChange();
    }
    float fontSizeMin() const { return _sizeMin; }
    void SetFontSizeMin(float v)
    {
        _sizeMin = v;
        NoteLayoutChange();
    }
    float fontSizeMax() const { return _sizeMax; }
    void SetFontSizeMax(float v)
    {
        _sizeMax = v;
        NoteLayoutChange();
    }

    MeshTextInfo& textInfo();
    const MeshTextInfo& textInfo() const;
    // Lays the text out now (auto-size included), dropping rewritten vertex colours.
    void ForceMeshUpdate();
    // Pushes the vertex colours of textInfo() to the drawn mesh.
    void UpdateVertexData();
    int vertexDataPushCount() const { return _pushCount; }
    // The drawn vertex colours of one mesh (as last pushed or built).
    const std::vector<Color32>& drawnColors(int meshIndex) const;
    // One drawn colour per laid-out character (blanks included, line breaks not), in text order:
    // what TextPainter paints the label's characters with.
    std::vector<Color32> DrawnCharacterColors() const;

    // The index in textInfo().linkInfo of the link whose characters lie under the screen point,
    // or -1. The camera is the canvas's (none for an overlay canvas).
    int FindIntersectingLink(Vector2 screenPoint, const Camera* camera) const;

protected:
    void BuildQuads(VertexHelper&) const override;

private:
    struct BuildKey {
        std::string text;
        TextGenerationSettings settings;
        Color color;
        Vector2 size;
        TextAnchor alignment{TextAnchor::UpperLeft};
        std::string fontName;
        bool autoSize{false};
        float sizeMin{0};
        float sizeMax{0};
        bool operator==(const BuildKey&) const = default;
    };
    BuildKey CurrentKey() const;
    void EnsureBuilt() const;
    void Build();
    float FittingFontSize(Vector2 size) const;

    bool _autoSize{false};
    float _sizeMin{18};
    float _sizeMax{72};
    MeshTextInfo _info;
    std::vector<std::vector<Color32>> _drawn;
    std::optional<BuildKey> _built;
    int _pushCount{0};
};

} // namespace engine
