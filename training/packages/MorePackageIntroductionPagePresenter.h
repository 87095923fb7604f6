#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Subscription.h"
#include "model/records/PackageContentModel.h"
#include "model/records/PackageSubscriptionData.h"

#include <memory>

namespace engine {
class Image;
class Text;
class Toggle;
} // namespace engine

// One package page: its name, description, picture and colour, and the trainee's interest toggle.
// The page owns its interest record (a copy of the trainee's); a change of the toggle updates it
// and raises ToggleSubscriptionEvent with it.
class MorePackageIntroductionPagePresenter : public engine::Component {
public:
    engine::Ref<engine::Image> _packageThemeBackground;
    engine::Ref<engine::Text> _packageName;
    engine::Ref<engine::Text> _packageDescription;
    engine::Ref<engine::Image> _packageImage;
    engine::Ref<engine::Toggle> _packageInterested;

    engine::Signal<std::shared_ptr<PackageSubscriptionData>> ToggleSubscriptionEvent;

    void Construct(const std::shared_ptr<PackageContentModel>& package,
                   std::shared_ptr<PackageSubscriptionData> subscriptionData);
    // Shows the backend's interest again without raising the event (a new visit of the panel).
    void Refresh(bool isPackageInterested);
    const std::shared_ptr<PackageSubscriptionData>& Subscription() const { return _programSubscription; }

private:
    std::shared_ptr<PackageSubscriptionData> _programSubscription;
    engine::rx::Subscription _toggleChanges;
};
