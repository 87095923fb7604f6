#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Subscription.h"
#include "progress/badges/BadgeDetailPager.h"
#include "progress/badges/BadgeScreenFlow.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollSnap;
} // namespace engine
struct BadgeData;
class BadgeActivateConfirmPresenter;
class BadgeItemDetailPresenterV3;
class BadgeItemPresenterV2;

// The Badges panel for the trainee's Application badges alone: a grid of tiles in sort order and,
// over it, a detail view that pages through one card per badge. Built on every enable from the
// model, destroyed on every disable.
class BadgePresenterV3 : public engine::Component {
public:
    using BadgeList = std::vector<std::shared_ptr<BadgeData>>;

    // Both speeds are aliases of the pager's constants, so a change there reaches this class
    // without an edit here.
    static constexpr float kMaxScrollSpeed = BadgeDetailPager::kMaxScrollSpeed;
    static constexpr float kDefaultScrollSpeed = BadgeDetailPager::kDefaultScrollSpeed;

    // Set in the scene.
    engine::Ref<engine::RectTransform> _defaultView;
    engine::Ref<engine::RectTransform> _detailView;
    engine::Prefab _badgeDetailScrollViewTemplate;
    engine::Ref<BadgeActivateConfirmPresenter> _badgeActiveConfirm;
    engine::Ref<engine::RectTransform> _actionBadgesParent;
    engine::Prefab _badgeItemTemplate;
    engine::Prefab _badgeItemDetailTemplate;
    engine::Ref<engine::Button> _badgesDetailCloseButton;

    void CreateContentAsync();
    void FetchBadgeData();
    void RefreshBadgesContent();
    void CreateBadgeDefaultCategory();
    void CreateBadgeDetailCategory();
    void ShowDetailView(int numberOrder);
    void ShowDefaultView();
    void OnShowConfirmPopupChangeBadgeStatus(const std::shared_ptr<BadgeData>& badge);
    void OnChangeBadgeStatus(const std::shared_ptr<BadgeData>& badge);
    void ClearExistBadgeItem();

    // Read by tests and the console.
    bool IsCreatedContent() const { return _isCreatedContent; }
    // Returns the live vector by reference, not a copy. A caller that keeps the reference sees
    // later changes and must not outlive the presenter.
    const std::vector<engine::Ref<BadgeItemPresenterV2>>& Tiles() const { return _badgeItemsDefaults; }
    const std::vector<engine::Ref<BadgeItemDetailPresenterV3>>& Cards() const { return _badgeItemsDetails; }
    // The list belongs to the pager's state, so ask again after a rebuild rather than keep the raw
    // pointer.
    engine::ScrollSnap* DetailPagedList() const { return _pager.List(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddCard(const std::shared_ptr<BadgeData>& badge, int numberOrder);

    BadgeScreenFlow _flow;
    bool _isCreatedContent{false};
    std::vector<engine::Ref<BadgeItemPresenterV2>> _badgeItemsDefaults;
    std::vector<engine::Ref<BadgeItemDetailPresenterV3>> _badgeItemsDetails;
    BadgeList _actionBadgesData;
    BadgeDetailPager _pager;
    int _badgeItemNumberOrder{0};
};
