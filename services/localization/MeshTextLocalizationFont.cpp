/*
 * Holds the current font switcher in one file-level reference, which the newest instance takes
 * over in Awake. Lookups go by role through FindFont, and GetFont adds the fallback record.
 */
#include "services/localization/MeshTextLocalizationFont.h"

#include "engine/Lifetime.h"
#include "engine/Ref.h"

namespace {
engine::Ref<MeshTextLocalizationFont> s_instance;
}

MeshTextLocalizationFont* MeshTextLocalizationFont::instance()
{
    return s_instance.Get();
}

void MeshTextLocalizationFont::Awake()
{
    // Done before the reference is overwritten, since it is the way to the old switcher. The test
    // against this keeps an instance from destroying its own object.
    if (auto* previous = s_instance.Get(); previous && previous != this)
        engine::Destroy(previous->gameObject());
    s_instance = this;
    if (transform()->IsRoot())
        engine::DontDestroyOnLoad(gameObject());
}

const MeshTextFontData* MeshTextLocalizationFont::FindFont(FontType type) const
{
    const std::optional<MeshTextFontData>* record = nullptr;
    switch (type) {
    case FontType::Regular:
        record = &_regularFont;
        break;
    case FontType::Medium:
        record = &_mediumFont;
        break;
    case FontType::MediumShadow:
        record = &_mediumShadowFont;
        break;
    case FontType::Bold:
        record = &_boldFont;
        break;
    case FontType::BoldShadow:
        record = &_boldShadowFont;
        break;
    case FontType::Secondary:
        record = &_secondaryFont;
        break;
    }
    // A value outside the enumerators leaves the pointer null. The result points into this
    // component, so it must not be kept past a language change.
    return record && record->has_value() ? &**record : nullptr;
}

const MeshTextFontData* MeshTextLocalizationFont::GetFont(FontType type) const
{
    if (const auto* record = FindFont(type))
        return record;
    return _fallbackFont ? &*_fallbackFont : nullptr;
}
