#pragma once

#include "engine/Component.h"
#include "engine/ui/Text.h"
#include "services/localization/FontType.h"

#include <memory>

// The current language's plain UI fonts by role; one switcher lives at a time, as with the
// mesh-text fonts.
class UiTextLocalizationFont : public engine::Component {
public:
    static UiTextLocalizationFont* instance();

    // The role's font; the fallback font when the role is unknown or its font is not set.
    std::shared_ptr<engine::Font> GetFont(FontType) const;
    // The role's font; none for anything else.
    std::shared_ptr<engine::Font> FindFont(FontType) const;

    std::shared_ptr<engine::Font> _regularFont;
    std::shared_ptr<engine::Font> _mediumFont;
    std::shared_ptr<engine::Font> _mediumShadowFont;
    std::shared_ptr<engine::Font> _boldFont;
    std::shared_ptr<engine::Font> _boldShadowFont;
    std::shared_ptr<engine::Font> _secondaryFont;
    std::shared_ptr<engine::Font> _fallbackFont;

protected:
    void Awake() override;
};
