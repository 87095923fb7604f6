#pragma once

#include "engine/render/text/FontFace.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>

struct _FcConfig;

namespace engine {

// The faces text is measured and drawn with, from the Debian font packages and found through
// fontconfig: DejaVu Sans (fonts-dejavu-core) for Latin and most scripts, Noto Sans CJK SC
// (fonts-noto-cjk) for the characters it lacks. Each face loads on first use; italics are the
// upright faces slanted when drawn, so they measure as the upright ones.
//
// The process-wide library lives to the end of the process (Cairo may draw its faces until then).
class FontLibrary {
public:
    enum class Family { Latin, Cjk };

    static FontLibrary& Shared();

    // A library of the fonts in one folder only, with no system configuration (tests).
    static std::unique_ptr<FontLibrary> ForFolder(const std::string& folder);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Null when the family is not installed. The Latin family falls back to the CJK one.
    const FontFace* Face(Family, bool bold);
    // The face that draws a character: the Latin face when it has it, else the CJK face when that
    // has it, else the Latin face (its missing-glyph box). Null when no font is installed.
    const FontFace* FaceFor(char32_t c, bool bold);
    // Why text cannot be drawn (no font installed), empty when it can. Logged once as an error.
    std::string MissingFontsError();

private:
    explicit FontLibrary(_FcConfig* config);
    std::unique_ptr<FontFace> Load(Family, bool bold);
    void ReportMissing(const std::string& message);

    struct Slot {
        std::once_flag once;
        std::unique_ptr<FontFace> face;
    };
    std::array<Slot, 4> _slots;
    _FcConfig* _config{nullptr};
    std::shared_ptr<FT_LibraryRec_> _freeType; // each face holds it too
    std::mutex _mutex;                         // fontconfig and FreeType loading, and the reports
    std::string _missing;
    bool _cjkReported{false};
};

} // namespace engine
