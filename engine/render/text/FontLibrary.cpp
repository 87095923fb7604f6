/*
 * Finds the installed fonts through fontconfig and picks the face for each character. FaceFor asks
 * Face for a family, and Face loads its slot through Load on first use and falls back when that
 * gave nothing. The once flags guard the slots, while one mutex guards loading and the error
 * reports. That mutex is not recursive, so Face, FaceFor and ReportMissing must be called without
 * holding it.
 */
#include "engine/render/text/FontLibrary.h"

#include "engine/Debug.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <strings.h>

namespace engine {

namespace {
const char* FamilyName(FontLibrary::Family family)
{
    return family == FontLibrary::Family::Latin ? "DejaVu Sans" : "Noto Sans CJK SC";
}

// Makes a path fit for the XML text in ForFolder. It goes character by character, so the
// ampersands it inserts are not escaped again.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return out;
}

bool HasFamily(FcPattern* pattern, const char* family)
{
    // A font may list several family names, for instance one per language, so each is compared
    // until fontconfig has no more.
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0)
            return true;
    return false;
}
} // namespace

FontLibrary& FontLibrary::Shared()
{
    // Created with new and not deleted, so no destructor runs at exit while Cairo may still use
    // the faces.
    static FontLibrary* shared = new FontLibrary(FcInitLoadConfigAndFonts());
    return *shared;
}

std::unique_ptr<FontLibrary> FontLibrary::ForFolder(const std::string& folder)
{
    // The folder keeps its own cache, so nothing is written where the system's caches are.
    FcConfig* config = FcConfigCreate();
    const std::string xml = "<fontconfig><dir>" + Escape(folder) + "</dir><cachedir>" + Escape(folder) +
                            "</cachedir></fontconfig>";
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.c_str()), FcFalse) ||
        !FcConfigBuildFonts(config)) {
        // The library is still created, but without a configuration Load returns null, so no face
        // is found.
        FcConfigDestroy(config);
        config = nullptr;
    }
    return std::unique_ptr<FontLibrary>(new FontLibrary(config));
}

FontLibrary::FontLibrary(_FcConfig* config) : _config(config)
{
    FT_Library library = nullptr;
    // The deleter runs when the last owner lets go, which may be a face's hold that Cairo keeps
    // beyond this library. If FreeType does not start, the pointer stays empty and Load gives up.
    if (FT_Init_FreeType(&library) == 0)
        _freeType = std::shared_ptr<FT_LibraryRec_>(library, FT_Done_FreeType);
}

FontLibrary::~FontLibrary()
{
    for (auto& slot : _slots)
        slot.face.reset();
    if (_config)
        FcConfigDestroy(_config);
}

std::unique_ptr<FontFace> FontLibrary::Load(Family family, bool bold)
{
    std::lock_guard lock(_mutex);
    if (!_config || !_freeType)
        return nullptr;
    const char* name = FamilyName(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(_config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(_config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return nullptr;
    std::unique_ptr<FontFace> face;
    FcChar8* file = nullptr;
    int index = 0;
    // Stays regular when the match names no weight, so a bold request is then refused.
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    // Fontconfig always answers with something; only the family asked for will do, and a bold
    // that is not bold is left to the regular face.
    if (HasFamily(match, name) && (!bold || weight >= FC_WEIGHT_DEMIBOLD) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        std::string error;
        // The file name belongs to the match, so the face is opened before the match is destroyed.
        face = FontFace::Open(_freeType, reinterpret_cast<const char*>(file), index, error);
        if (!face)
            Debug::LogError("A font cannot be loaded: " + error);
    }
    FcPatternDestroy(match);
    return face;
}

const FontFace* FontLibrary::Face(Family family, bool bold)
{
    // Two slots per family, regular then bold: Latin takes 0 and 1, Cjk 2 and 3.
    Slot& slot = _slots[static_cast<size_t>(family) * 2 + (bold ? 1 : 0)];
    // A failed load also uses up the flag, so a missing font is looked for once and not at every
    // character.
    std::call_once(slot.once, [&] { slot.face = Load(family, bold); });
    if (slot.face)
        return slot.face.get();
    // Bold falls back to regular before the family changes: a missing bold Latin tries regular
    // Latin, then regular Cjk, then gives null.
    if (bold)
        return Face(family, false);
    if (family == Family::Latin)
        return Face(Family::Cjk, false);
    return nullptr;
}

const FontFace* FontLibrary::FaceFor(char32_t c, bool bold)
{
    const FontFace* latin = Face(Family::Latin, bold);
    if (!latin) {
        ReportMissing("No font is installed for text: install fonts-dejavu-core and fonts-noto-cjk "
                      "(scripts/setup). Texts are measured with a fixed advance and not drawn.");
        return nullptr;
    }
    // ASCII skips the glyph lookup. The face here may already be the Cjk one, when Face fell back
    // to it.
    if (c < 0x80 || latin->HasGlyph(c))
        return latin;
    const FontFace* cjk = Face(Family::Cjk, bold);
    if (cjk && cjk->HasGlyph(c))
        return cjk;
    if (!cjk) {
        // The flag is shared by all threads that measure or draw, so it is tested and set under
        // the lock.
        std::lock_guard lock(_mutex);
        if (!_cjkReported) {
            _cjkReported = true;
            Debug::LogError("No CJK font is installed: install fonts-noto-cjk (scripts/setup). Chinese, "
                            "Japanese and Korean characters are drawn as boxes.");
        }
    }
    return latin;
}

std::string FontLibrary::MissingFontsError()
{
    // A space is enough to probe for a face and makes FaceFor record the message if there is none.
    // This comes before the lock because Load and ReportMissing take the same mutex.
    FaceFor(' ', false);
    std::lock_guard lock(_mutex);
    return _missing;
}

void FontLibrary::ReportMissing(const std::string& message)
{
    std::lock_guard lock(_mutex);
    if (!_missing.empty())
        return;
    _missing = message;
    Debug::LogError(message);
}

} // namespace engine
