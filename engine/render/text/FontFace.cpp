/*
 * Opens one face of a font file through two libraries: HarfBuzz for shaping and FreeType for the
 * Cairo face that draws it. Open builds the object step by step and returns null with a message at
 * the first step that fails. HasGlyph and Shape then work on the HarfBuzz font alone. The FreeType
 * face is tied to the Cairo face as user data, so it can outlive the FontFace while Cairo still
 * holds a reference.
 */
#include "engine/render/text/FontFace.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

namespace engine {

namespace {
// Cairo may hold a face after we let it go (its caches of scaled fonts), so the FreeType face,
// and the library it came from, are released only when Cairo's face is finalised.
struct FreeTypeHold {
    std::shared_ptr<FT_LibraryRec_> library;
    FT_Face face;
};
// Cairo tells user data entries apart by the address of their key; the contents are not used.
const cairo_user_data_key_t kFreeTypeHoldKey{};

void ReleaseFreeType(void* data)
{
    auto* hold = static_cast<FreeTypeHold*>(data);
    // The face goes before the hold, since deleting the hold may drop the last reference to the
    // library the face belongs to.
    FT_Done_Face(hold->face);
    delete hold;
}

// Ligatures would merge characters into one glyph; every character keeps its own cell instead.
const hb_feature_t kFeatures[] = {
    {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
};
} // namespace

struct FontFace::Shaper {
    hb_font_t* font{nullptr};
    ~Shaper() { hb_font_destroy(font); }
};

std::unique_ptr<FontFace> FontFace::Open(std::shared_ptr<FT_LibraryRec_> library, const std::string& path,
                                         int index, std::string& error)
{
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) {
        error = "cannot read " + path;
        return nullptr;
    }
    // HarfBuzz takes its own reference to the blob here, and the font created below takes one to
    // the face, so both can be let go right after use.
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
    hb_blob_destroy(blob);
    // hb_face_create does not return null for bytes that are no font or for an index past the last
    // face; it gives a face without glyphs.
    if (hb_face_get_glyph_count(hbFace) == 0) {
        hb_face_destroy(hbFace);
        error = path + " holds no font face " + std::to_string(index);
        return nullptr;
    }
    std::unique_ptr<FontFace> face(new FontFace);
    face->_path = path;
    face->_unitsPerEm = static_cast<int>(hb_face_get_upem(hbFace));
    face->_shaper = std::make_unique<Shaper>();
    // No scale is set, so HarfBuzz works in units per em and Shape returns plain font units.
    face->_shaper->font = hb_font_create(hbFace);
    hb_face_destroy(hbFace);

    FT_Face ftFace = nullptr;
    if (FT_New_Face(library.get(), path.c_str(), index, &ftFace) != 0) {
        error = "FreeType cannot open " + path;
        return nullptr;
    }
    const float em = static_cast<float>(face->_unitsPerEm);
    hb_font_extents_t extents{};
    hb_font_get_h_extents(face->_shaper->font, &extents);
    // HarfBuzz gives a descender below the baseline as negative, hence the sign change: -512 in a
    // face of 2048 units becomes 0.25. Without a positive ascender, both defaults stay.
    if (extents.ascender > 0) {
        face->_ascender = static_cast<float>(extents.ascender) / em;
        face->_descender = static_cast<float>(-extents.descender) / em;
    }
    if (ftFace->underline_thickness > 0) {
        face->_underlinePosition = static_cast<float>(-ftFace->underline_position) / em;
        face->_underlineThickness = static_cast<float>(ftFace->underline_thickness) / em;
    }

    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    if (cairo_font_face_status(cairoFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(ftFace);
        error = "Cairo cannot draw " + path;
        return nullptr;
    }
    auto* hold = new FreeTypeHold{std::move(library), ftFace};
    // If this fails, Cairo does not call the release function, so the hold is released by hand,
    // after the Cairo face that uses it.
    if (cairo_font_face_set_user_data(cairoFace, &kFreeTypeHoldKey, hold, ReleaseFreeType) !=
        CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        ReleaseFreeType(hold);
        error = "Cairo cannot draw " + path;
        return nullptr;
    }
    face->_cairoFace = cairoFace;
    return face;
}

FontFace::~FontFace()
{
    // Still null when Open gave up before the Cairo face was complete.
    if (_cairoFace)
        cairo_font_face_destroy(_cairoFace);
}

bool FontFace::HasGlyph(char32_t c) const
{
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the missing-glyph box, so a mapping to it counts as absent.
    return hb_font_get_nominal_glyph(_shaper->font, c, &glyph) && glyph != 0;
}

std::vector<ShapedGlyph> FontFace::Shape(std::u32string_view run) const
{
    hb_buffer_t* buffer = hb_buffer_create();
    // Added as UTF-32, each character gets its index in the run as its cluster, which is what
    // ShapedGlyph::cluster reports.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(run.data()), static_cast<int>(run.size()),
                        0, static_cast<int>(run.size()));
    hb_buffer_guess_segment_properties(buffer);
    // Text runs left to right here; a right-to-left script keeps its logical order.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_shape(_shaper->font, buffer, kFeatures, sizeof kFeatures / sizeof kFeatures[0]);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<ShapedGlyph> glyphs;
    glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        glyphs.push_back({infos[i].codepoint, static_cast<int>(infos[i].cluster), positions[i].x_advance,
                          positions[i].x_offset, positions[i].y_offset});
    hb_buffer_destroy(buffer);
    return glyphs;
}

} // namespace engine
