#pragma once

#include "engine/Color.h"
#include "model/badges/BadgeEnums.h"

namespace engine {
class Button;
class Component;
class Graphic;
class Image;
class Text;
} // namespace engine

// The parts of a badge's look that tiles and cards share.
class BadgeLooks {
public:
    // How the badge picture is tinted: opaque white when unlocked, white at 0.35 when locked.
    static constexpr engine::Color kUnlockedTint{1, 1, 1, 1};
    static constexpr engine::Color kLockedTint{1, 1, 1, 0.35f};

    // The parts of a detail card that show its status.
    struct CardParts {
        engine::Image* icon{nullptr};
        engine::Image* unlockedFX{nullptr};
        engine::Image* lockedFX{nullptr};
        engine::Image* activeStateOverlay{nullptr};
        engine::Button* statusButton{nullptr};
        engine::Text* activateText{nullptr};
        engine::Text* completeText{nullptr};
    };
    // A card's look for the status: the button hidden once completed, its text asking to activate
    // or to complete, the picture's tint and the effects. An unknown status changes nothing.
    static void ApplyCardStatus(BadgeUnlockStatus status, const CardParts& parts);

    // Enables or disables the graphic component; nothing without one.
    static void Show(engine::Graphic* graphic, bool shown);
    // Activates or deactivates the part's object; nothing without one.
    static void SetShown(engine::Component* part, bool shown);
    // The text on the button's child object of that name, if any.
    static engine::Text* ChildText(engine::Button* button, const char* name);
};
