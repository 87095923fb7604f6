/*
 * Declares the component that owns the strip's tiles, its detail pager and the subscriptions
 * behind both. Construct fills it from a list of badges, a tile's click leads to ShowDetailView
 * with that tile's number, and the close button leads back to ShowDefaultView. Clearing empties
 * all of it, so the accessors for tiles and cards are meaningful only between a Construct and the
 * next disable.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Subscription.h"
#include "progress/badges/BadgeDetailPager.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class ScrollRect;
class ScrollSnap;
class Text;
} // namespace engine
struct BadgeData;
class BadgeItemDetailPresenterV3;
class BadgeItemPresenterV2;

// The strip of Progress badges on the performance screen: tiles in three groups (the first badge,
// the middle ones, the last two), a marker counting the recently changed badges, and a detail view
// that pages through one card per badge.
class BadgePerformancePresenter : public engine::Component {
public:
    using BadgeList = std::vector<std::shared_ptr<BadgeData>>;

    static constexpr float kMaxScrollSpeed = BadgeDetailPager::kMaxScrollSpeed;
    static constexpr float kDefaultScrollSpeed = BadgeDetailPager::kDefaultScrollSpeed;

    engine::Ref<engine::ScrollRect> _myStatsScroll;
    engine::Ref<engine::RectTransform> _defaultView;
    engine::Ref<engine::RectTransform> _detailView;
    engine::Prefab _badgeDetailScrollViewTemplate;
    // The three containers receive the tiles in sorted order: first badge, middle ones, last two.
    engine::Ref<engine::RectTransform> _performanceBadgesFirstPartParent;
    engine::Ref<engine::RectTransform> _performanceBadgesMiddlePartParent;
    engine::Ref<engine::RectTransform> _performanceBadgesLastPartParent;
    engine::Prefab _badgeItemTemplate;
    engine::Prefab _badgeItemDetailTemplate;
    engine::Ref<engine::Button> _badgesDetailCloseButton;
    // Hidden while no recently changed badge is counted; the text below shows the number
    // otherwise.
    engine::Ref<engine::GameObject> _unlockedBadgeNotification;
    engine::Ref<engine::Text> _numberRecentUnlockedBadge;

    // Takes the list by value, since the strip keeps it and sorts its own copy.
    void Construct(BadgeList performanceBadgesData);
    void ShowDefaultView();
    // The number is a page index counted from 0 in sorted order.
    void ShowDetailView(int numberOrder);
    void OnShowPerformanceBadgeNotification();
    void CreateBadgeDetailCategory();
    void ClearExistBadgeItem();

    // Holds only tiles that were really created, so an index here can differ from the tile's
    // number.
    const std::vector<engine::Ref<BadgeItemPresenterV2>>& Tiles() const { return _badgeItemsDefaults; }
    const std::vector<engine::Ref<BadgeItemDetailPresenterV3>>& Cards() const { return _badgeItemsDetails; }
    engine::ScrollSnap* DetailPagedList() const { return _pager.List(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddTile(const std::shared_ptr<BadgeData>& badge, engine::RectTransform* container);
    void AddCard(const std::shared_ptr<BadgeData>& badge, int numberOrder);

    std::vector<engine::Ref<BadgeItemPresenterV2>> _badgeItemsDefaults;
    std::vector<engine::Ref<BadgeItemDetailPresenterV3>> _badgeItemsDetails;
    BadgeList _performanceBadgesData;
    BadgeDetailPager _pager;
    // Number for the next tile; reset to 0 when the strip is cleared.
    int _badgeItemNumberOrder{0};
    // Lives from OnEnable to OnDisable, unlike the click subscription below, which also ends when
    // the strip is destroyed.
    engine::Connection _closeNotification;
    engine::rx::Subscription _closeClicks;
};
