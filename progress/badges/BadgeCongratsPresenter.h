/*
 * Declares the congratulations panel, whose parts and category sprites are public members and
 * whose one action is Show.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/rx/Subscription.h"

#include <functional>
#include <memory>

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine
struct BadgeData;

// The congratulations shown over the badges screen when a badge has just been completed.
class BadgeCongratsPresenter : public engine::Component {
public:
    engine::Ref<engine::Image> _background;
    // Background sprites by badge category; a badge of category None leaves the background as it
    // was.
    std::shared_ptr<engine::Sprite> _proficiencyCategorySprite;
    std::shared_ptr<engine::Sprite> _ProgressCategorySprite;
    std::shared_ptr<engine::Sprite> _actionCategorySprite;
    engine::Ref<engine::Image> _badgeIcon;
    engine::Ref<engine::Text> _badgeCongratulationsDetail;
    engine::Ref<engine::Button> _gotItButton;

    void Show(const std::shared_ptr<BadgeData>& badge, std::function<void()> onClose = {});

private:
    // Replaced by each Show that has a badge and a button.
    engine::rx::Subscription _gotIt;
};
