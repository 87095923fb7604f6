/*
 * Declares a popup whose scene parts are optional: the code behind it skips those that are not
 * set. Construct supplies the content, and the Start and OnDisable hooks handle tracking and
 * closing.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "platform/culture/DateTime.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

// The older one-badge popup: title, picture, description and award date.
class BadgesDetailPresenter : public engine::Component {
public:
    engine::Ref<engine::Text> _badgeDetailTitle;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _badgeTitleOnCenter;
    engine::Ref<engine::Text> _badgeDescription;
    engine::Ref<engine::Text> _time;
    // Cover shown over a locked badge and hidden for an unlocked one.
    engine::Ref<engine::GameObject> _transparentImage;

    void Construct(const std::string& title, const engine::Image* icon, const std::string& desciption,
                   const std::optional<platform::DateTime>& timeGetBadge, bool unlock);

protected:
    void Start() override;
    void OnDisable() override;
};
