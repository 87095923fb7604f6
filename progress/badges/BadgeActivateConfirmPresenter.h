#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rx/Subscription.h"
#include "progress/badges/BadgeChangeStateEvent.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine
struct BadgeData;

// The popup that confirms an Application badge's next step: activation of a locked badge,
// completion of an activated one. It changes the badge, tells listeners, the backend and the
// analytics service, then hides.
class BadgeActivateConfirmPresenter : public engine::Component {
public:
    std::string _markInsertContentPos{"[]"};
    engine::Ref<engine::Text> _headerActivateGoalText;
    engine::Ref<engine::Text> _headerGoalCompleteText;
    engine::Ref<engine::Text> _activatedMessageText;
    engine::Ref<engine::Text> _completeMessageText;
    engine::Ref<engine::Button> _cancelButton;
    engine::Ref<engine::Button> _okButton;

    BadgeChangeStateEvent OnChangeBadgeStatus;

    void Init(std::shared_ptr<BadgeData> badge);
    const std::shared_ptr<BadgeData>& GetBadgeData() const { return _badgeData; }

protected:
    void OnDisable() override;

private:
    void Confirm();
    void Hide();
    void FillMessage(engine::Text* message);

    std::shared_ptr<BadgeData> _badgeData;
    engine::rx::Subscription _okClicks;
    engine::rx::Subscription _cancelClicks;
};
