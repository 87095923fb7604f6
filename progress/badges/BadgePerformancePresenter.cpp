/*
 * Builds the strip of performance badges and switches between it and the detail pages. Construct
 * sorts the badges, spreads their tiles over three containers and adds one card per badge to the
 * pager. Tiles and cards are numbered in the same sorted order, so the number a tile reports on a
 * click is the page to jump to. While enabled, the strip listens for the session's notification
 * signal and refreshes its marker; disabling it disconnects the signal and destroys what was
 * built.
 */
#include "progress/badges/BadgePerformancePresenter.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "model/badges/BadgeData.h"
#include "model/badges/BadgesModel.h"
#include "progress/badges/BadgeItemDetailPresenterV3.h"
#include "progress/badges/BadgeItemPresenterV2.h"
#include "progress/badges/BadgeLooks.h"
#include "services/session/PersistentService.h"

#include <algorithm>

void BadgePerformancePresenter::OnEnable()
{
    if (auto* session = PersistentService::Instance()) {
        engine::Ref<BadgePerformancePresenter> self{this};
        // Connected on enable and disconnected on disable, so the strip holds one connection
        // however often it is switched.
        _closeNotification = session->OnCloseNotificationNewBadgeAwarded.Connect([self] {
            if (auto* strip = self.Get())
                strip->OnShowPerformanceBadgeNotification();
        });
    }
}

void BadgePerformancePresenter::OnDisable()
{
    _closeNotification.Disconnect();
    // The tiles and cards do not survive a disable; Construct has to be called again to fill the
    // strip.
    ClearExistBadgeItem();
}

void BadgePerformancePresenter::Construct(BadgeList performanceBadgesData)
{
    _performanceBadgesData = std::move(performanceBadgesData);
    if (auto* close = _badgesDetailCloseButton.Get()) {
        engine::Ref<BadgePerformancePresenter> self{this};
        // Construct may run more than once, and without this each run would leave another handler
        // on the close button.
        _closeClicks.Dispose();
        _closeClicks =
            close->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
                if (auto* strip = self.Get())
                    strip->ShowDefaultView();
            });
    }
    // With nothing to show the strip switches off its own object before creating a pager. The
    // close button is already wired by then.
    if (_performanceBadgesData.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    // The pager has to exist before AddCard puts cards into it.
    _pager.Create(_badgeDetailScrollViewTemplate, _detailView.Get());

    auto& badges = _performanceBadgesData;
    // Badges with equal sortOrder keep the order in which they were passed in.
    std::stable_sort(badges.begin(), badges.end(),
                     [](const auto& a, const auto& b) { return a->sortOrder < b->sortOrder; });
    // The first badge, the middle ones, the last two; with fewer than three the first still
    // leads and the rest go to the last group.
    const size_t n = badges.size();
    // Index where the last group begins. Five badges give 3: index 0 goes first, 1 and 2 to the
    // middle, 3 and 4 last. Three give 1, which leaves the middle empty. Two also give 1, so the
    // second badge goes to the last group, and a single badge fills only the first.
    const size_t lastStart = n >= 3 ? n - 2 : 1;
    for (size_t i = 0; i < n; ++i) {
        engine::RectTransform* container = i == 0          ? _performanceBadgesFirstPartParent.Get()
                                           : i < lastStart ? _performanceBadgesMiddlePartParent.Get()
                                                           : _performanceBadgesLastPartParent.Get();
        AddTile(badges[i], container);
    }
    // Counts from 0 like the tiles after a clear, which keeps each tile's number equal to its
    // card's page.
    int number = 0;
    for (const auto& badge : badges)
        AddCard(badge, number++);
    // Laid out once after all cards are in, not after each one.
    _pager.UpdateLayout();
    OnShowPerformanceBadgeNotification();
    BadgeLooks::SetShown(_defaultView.Get(), false);
}

void BadgePerformancePresenter::AddTile(const std::shared_ptr<BadgeData>& badge,
                                        engine::RectTransform* container)
{
    engine::Ref<BadgePerformancePresenter> self{this};
    if (auto* tile = BadgeDetailPager::AddTile(_badgeItemTemplate, container, badge, _badgeItemNumberOrder,
                                               [self](int number) {
                                                   if (auto* strip = self.Get())
                                                       strip->ShowDetailView(number);
                                               }))
        _badgeItemsDefaults.emplace_back(tile);
    // Advances even when no tile could be made, so that the following tiles still match their
    // cards.
    ++_badgeItemNumberOrder;
}

void BadgePerformancePresenter::AddCard(const std::shared_ptr<BadgeData>& badge, int numberOrder)
{
    if (auto* card = _pager.AddCard<BadgeItemDetailPresenterV3>(_badgeItemDetailTemplate, badge, numberOrder))
        _badgeItemsDetails.emplace_back(card);
}

void BadgePerformancePresenter::CreateBadgeDetailCategory()
{
    for (const auto& badge : _performanceBadgesData)
        AddCard(badge, _badgeItemNumberOrder);
    _pager.UpdateLayout();
}

void BadgePerformancePresenter::OnShowPerformanceBadgeNotification()
{
    auto* session = PersistentService::Instance();
    const auto& badges = session ? session->GetBadgesModel() : nullptr;
    // Without a session or a model the count is 0 and the marker is hidden.
    const size_t count = badges ? badges->BadgesRecentHaveChanged.size() : 0;
    if (auto* marker = _unlockedBadgeNotification.Get())
        marker->SetActive(count > 0);
    // At zero the old number stays in the text, out of sight because its marker is off.
    if (auto* number = _numberRecentUnlockedBadge.Get(); number && count > 0)
        number->SetText(std::to_string(count));
}

void BadgePerformancePresenter::ShowDefaultView()
{
    BadgeLooks::SetShown(_defaultView.Get(), true);
    if (auto* detail = _detailView.Get()) {
        detail->SetAsLastSibling();
        detail->gameObject()->SetActive(false);
    }
}

void BadgePerformancePresenter::ShowDetailView(int numberOrder)
{
    engine::Debug::Log("Show badge detail: " + std::to_string(numberOrder));
    // The detail view is made visible before the pager jumps to the page.
    BadgeLooks::SetShown(_detailView.Get(), true);
    _pager.JumpTo(numberOrder);
}

void BadgePerformancePresenter::ClearExistBadgeItem()
{
    // A tile may already be gone, hence the check. The cards are not destroyed one by one; the
    // pager is torn down as a whole.
    for (const auto& tile : _badgeItemsDefaults)
        if (auto* t = tile.Get())
            engine::Destroy(t->gameObject());
    _pager.Destroy();
    _badgeItemsDefaults.clear();
    _badgeItemsDetails.clear();
    // Back to 0, so the next tiles are numbered from the first page again.
    _badgeItemNumberOrder = 0;
    if (auto* resources = engine::Resources::Current())
        resources->UnloadUnusedAssets();
}
