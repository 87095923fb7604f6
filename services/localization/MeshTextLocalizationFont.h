#pragma once

#include "engine/Component.h"
#include "services/localization/FontType.h"
#include "services/localization/MeshTextFontData.h"

#include <optional>

// The current language's mesh-text fonts by role. One switcher lives at a time: a new one (a new
// language's template) removes the previous one's object and survives scene loads itself.
class MeshTextLocalizationFont : public engine::Component {
public:
    static MeshTextLocalizationFont* instance();

    // The role's record; the fallback record when the role is unknown or its record is absent.
    const MeshTextFontData* GetFont(FontType) const;
    // The role's record; none for anything else.
    const MeshTextFontData* FindFont(FontType) const;

    std::optional<MeshTextFontData> _regularFont;
    std::optional<MeshTextFontData> _mediumFont;
    std::optional<MeshTextFontData> _mediumShadowFont;
    std::optional<MeshTextFontData> _boldFont;
    std::optional<MeshTextFontData> _boldShadowFont;
    std::optional<MeshTextFontData> _secondaryFont;
    std::optional<MeshTextFontData> _fallbackFont;

protected:
    void Awake() override;
};
