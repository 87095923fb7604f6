#pragma once

#include "engine/LayoutChange.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/VertexHelper.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

// A font asset, by name: every font is drawn and measured with the installed faces (TextGenerator);
// a mesh-text label keeps one mesh per font name.
struct Font {
    std::string name;
};

// A text label. The string is kept verbatim, rich-text tags included; measurement and the mesh
// (one quad per visible character on TextGenerator's grid) skip the tags when rich text is on.
class Text : public Graphic, public ILayoutElement {
public:
    // A new label's colour: a dark grey, legible on the light images and page the screens show.
    static constexpr Color kDefaultColor{50.0f / 255, 50.0f / 255, 50.0f / 255, 1};

    Text() { Graphic::SetColor(kDefaultColor); }
    const std::string& text() const { return _text; }
    virtual void SetText(std::string t);

    const std::shared_ptr<Font>& font() const { return _font; }
    void SetFont(std::shared_ptr<Font> f)
    {
        _font = std::move(f);
        NoteLayoutChange();
    }
    float fontSize() const { return _settings.fontSize; }
    void SetFontSize(float s)
    {
        _settings.fontSize = s;
        NoteLayoutChange();
    }
    FontStyle fontStyle() const { return _settings.fontStyle; }
    void SetFontStyle(FontStyle s)
    {
        _settings.fontStyle = s;
        NoteLayoutChange();
    }
    float lineSpacing() const { return _settings.lineSpacing; }
    void SetLineSpacing(float s)
    {
        _settings.lineSpacing = s;
        NoteLayoutChange();
    }
    bool supportRichText() const { return _settings.richText; }
    void SetSupportRichText(bool v)
    {
        _settings.richText = v;
        NoteLayoutChange();
    }
    HorizontalWrapMode horizontalOverflow() const { return _settings.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m)
    {
        _settings.horizontalOverflow = m;
        NoteLayoutChange();
    }
    VerticalWrapMode verticalOverflow() const { return _settings.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m)
    {
        _settings.verticalOverflow = m;
        NoteLayoutChange();
    }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }

    // The settings measurement uses (the extents are the rectangle's size).
    TextGenerationSettings GetGenerationSettings() const { return _settings; }

    // Size for the whole text: width without wrapping, height at the rectangle's width.
    float preferredWidth() const override;
    float preferredHeight() const override;
    // Lines at the rectangle's width (or the given width).
    int lineCount() const;
    int LineCountForWidth(float width) const;

    // Replaces measurement with fixed values (tests that give sizes as inputs); nullopt restores it.
    void SetPreferredSizeOverride(std::optional<Vector2> size)
    {
        _override = size;
        NoteLayoutChange();
    }

    // One quad per visible character, coloured by the text colour, then the object's enabled mesh
    // modifiers in component order.
    std::vector<UIVertex> GenerateMesh() const;

protected:
    virtual void BuildQuads(VertexHelper&) const;

private:
    std::string _text;
    std::shared_ptr<Font> _font;
    TextGenerationSettings _settings;
    TextAnchor _alignment{TextAnchor::UpperLeft};
    std::optional<Vector2> _override;
};

} // namespace engine
