#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The libraries' handles, declared here so that users of a face need not see their headers.
typedef struct _cairo_font_face cairo_font_face_t;
struct FT_LibraryRec_;

namespace engine {

// One glyph of a shaped run, in font units. The cluster is the index, in the run, of the first
// character the glyph draws.
struct ShapedGlyph {
    uint32_t id{0};
    int cluster{0};
    int advance{0};
    int xOffset{0};
    int yOffset{0}; // up
};

// One face of a font file: HarfBuzz shapes with it (kerning on, ligatures off, so every character
// keeps a cell of its own) and Cairo draws it through FreeType. Metrics are unhinted font units,
// so a run's width scales linearly with the size and what is measured is what is drawn.
class FontFace {
public:
    // Null, with the reason in error, when the file cannot be read as a font.
    static std::unique_ptr<FontFace> Open(std::shared_ptr<FT_LibraryRec_> library, const std::string& path,
                                          int index, std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return _path; }
    int unitsPerEm() const { return _unitsPerEm; }
    // In ems: the ascender above the baseline and the descender below it (both positive).
    float ascender() const { return _ascender; }
    float descender() const { return _descender; }
    // In ems: the underline's centre below the baseline and its thickness.
    float underlinePosition() const { return _underlinePosition; }
    float underlineThickness() const { return _underlineThickness; }

    bool HasGlyph(char32_t c) const;
    // Shapes a run left to right; glyphs come in visual order.
    std::vector<ShapedGlyph> Shape(std::u32string_view run) const;

    cairo_font_face_t* cairoFace() const { return _cairoFace; }

private:
    struct Shaper;
    FontFace() = default;

    std::string _path;
    int _unitsPerEm{1000};
    float _ascender{0.8f};
    float _descender{0.2f};
    float _underlinePosition{0.1f};
    float _underlineThickness{0.05f};
    std::unique_ptr<Shaper> _shaper;
    cairo_font_face_t* _cairoFace{nullptr};
};

} // namespace engine
