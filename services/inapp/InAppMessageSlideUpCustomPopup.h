#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Transform.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/analytics/InAppMessageSlideup.h"
#include "services/shell/ports/AwardedBadge.h"

#include <memory>
#include <string>
#include <vector>

// A banner that slides down, stays a few seconds and slides out to the right: the notice of
// newly awarded badges, or a slide-up message of the analytics service.
class InAppMessageSlideUpCustomPopup : public engine::Component {
public:
    static constexpr float kSlideDelay = 0.5f;
    static constexpr float kSlideTime = 0.75f;
    static constexpr float kSlideOutDistance = 1068;
    inline static const std::string kBadgeAllKey = "badge_all";

    // Set in the scene.
    engine::Ref<engine::Image> _iconImage;
    engine::Ref<engine::Text> _titleSingularityMessage;
    // Carries a LocalizedTextLabel whose text holds "%s" for the count.
    engine::Ref<engine::Text> _titlePluralityMessage;
    engine::Ref<engine::Text> _contentMessage;
    engine::Ref<engine::Button> _exitButton;
    float _delayTIme{5};
    engine::Ref<engine::Transform> _slideDownDest;
    engine::Ref<engine::CanvasGroup> _canvasGroup;

    void Init(const std::vector<AwardedBadge>& badgesAwarded);
    void Init(std::shared_ptr<const platform::InAppMessageSlideup> inAppMessage);

    void SlideDown();
    void DoClose(float delayTime);
    static std::string FinalizedDescription(const AwardedBadge& badgeData);
    static std::string CombinedSingularityDescriptionContent(const AwardedBadge& badgeData);
    static std::string CombinePluralityDescriptionContent(const std::vector<AwardedBadge>& badgesAwarded);
    void UpdateAlphaValue(float value);
    void DestroyObject();

private:
    void ShowAndSchedule(std::function<void()> onExit);

    std::shared_ptr<const platform::InAppMessageSlideup> _inAppMessage;
    engine::rx::Subscription _imageLoad;
    engine::Connection _exitClicks;
};
