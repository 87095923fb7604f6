#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Subscription.h"
#include "model/records/PackageSubscriptionData.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollSnap;
class ToggleGroup;
class Transform;
} // namespace engine
class MorePackageIntroductionPagePresenter;
struct PackageContentModel;
struct PackageWrapperContentModel;

// The MorePackage panel: one page per package the trainee's company offers, each with an interest
// toggle. The interests changed during a visit are sent when the trainee leaves the panel.
class MorePackagePresenter : public engine::Component {
public:
    engine::Ref<engine::RectTransform> _thisRectTransform;
    engine::Ref<engine::ScrollSnap> _morePackageScrollSnap;
    engine::Ref<engine::GameObject> _paginationManager;
    engine::Prefab _packageIntroductionPagePrefab;
    engine::Prefab _paginationButtetPrefab;
    engine::Ref<engine::Transform> _morePackagePageRoot;
    engine::Ref<engine::Transform> _paginationRoot;
    engine::Ref<engine::Button> _backButton;
    engine::Prefab _packageInterestedPopupTemplate;
    // The trainee's own programmes: a pilot company's menu leads here, so this is the way to
    // the trainee's other modules.
    engine::Ref<engine::Button> _programsButton;

    void RegistryEventHandler();
    void Construct();
    void CreateIntroductionPage(const std::shared_ptr<PackageContentModel>& package);
    void OnSubscriptionChange(const std::shared_ptr<PackageSubscriptionData>& subscription);

    bool IsConstructed() const { return _constructed; }
    std::vector<MorePackageIntroductionPagePresenter*> Pages() const;
    const std::vector<std::shared_ptr<PackageSubscriptionData>>& CurrentSubscriptionStatus() const
    {
        return _currentSubscriptionStatus;
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FetchInterests();
    void RefreshPages();

    std::shared_ptr<PackageWrapperContentModel> _packageWrapper;
    std::vector<PackageSubscriptionData> _packageSubscriptions;
    std::vector<std::shared_ptr<PackageSubscriptionData>> _currentSubscriptionStatus;
    std::vector<engine::Ref<MorePackageIntroductionPagePresenter>> _pages;
    std::vector<engine::Connection> _pageEvents;
    engine::rx::Subscription _fetch;
    engine::rx::Subscription _backClicks;
    engine::rx::Subscription _programsClicks;
    bool _constructed{false};
};
