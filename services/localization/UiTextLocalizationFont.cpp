/*
 * Holds the current switcher for plain UI fonts and answers lookups by role. Its instance
 * reference is private to this file, so it replaces earlier switchers of its own kind and leaves
 * the mesh-text one alone.
 */
#include "services/localization/UiTextLocalizationFont.h"

#include "engine/Lifetime.h"
#include "engine/Ref.h"

namespace {
engine::Ref<UiTextLocalizationFont> s_instance;
}

UiTextLocalizationFont* UiTextLocalizationFont::instance()
{
    return s_instance.Get();
}

void UiTextLocalizationFont::Awake()
{
    if (auto* previous = s_instance.Get(); previous && previous != this)
        engine::Destroy(previous->gameObject());
    s_instance = this;
    if (transform()->IsRoot())
        engine::DontDestroyOnLoad(gameObject());
}

// Returns a shared owner, so a font in use outlives the switcher it came from.
std::shared_ptr<engine::Font> UiTextLocalizationFont::FindFont(FontType type) const
{
    switch (type) {
    case FontType::Regular:
        return _regularFont;
    case FontType::Medium:
        return _mediumFont;
    case FontType::MediumShadow:
        return _mediumShadowFont;
    case FontType::Bold:
        return _boldFont;
    case FontType::BoldShadow:
        return _boldShadowFont;
    case FontType::Secondary:
        return _secondaryFont;
    }
    return nullptr;
}

std::shared_ptr<engine::Font> UiTextLocalizationFont::GetFont(FontType type) const
{
    // An unset role and an unknown value both arrive as null and take the fallback, which may
    // itself be null.
    if (auto font = FindFont(type))
        return font;
    return _fallbackFont;
}
