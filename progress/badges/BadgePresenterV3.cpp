/*
 * Runs the screen of Application badges: it waits for a download, refreshes the badges from the
 * model and builds a tile and a detail card for each. Every enable starts this chain anew, from
 * CreateContentAsync through FetchBadgeData to RefreshBadgesContent, and every disable cancels it
 * and clears the content. Tiles open the card with the same number. A card's button leads to the
 * confirm popup, whose signal returns to OnChangeBadgeStatus, where the matching tile and card are
 * redrawn.
 */
#include "progress/badges/BadgePresenterV3.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "model/badges/BadgeData.h"
#include "model/badges/BadgesModel.h"
#include "progress/badges/BadgeActivateConfirmPresenter.h"
#include "progress/badges/BadgeItemDetailPresenterV3.h"
#include "progress/badges/BadgeItemPresenterV2.h"
#include "progress/badges/BadgeLooks.h"
#include "progress/badges/BadgeScreenLoading.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/session/PersistentService.h"

#include <algorithm>

void BadgePresenterV3::Start()
{
    engine::Ref<BadgePresenterV3> self{this};
    // The popup reports a status change through this signal; without a popup the tiles and cards
    // get no such updates.
    if (auto* popup = _badgeActiveConfirm.Get())
        _statusChanged = popup->OnChangeBadgeStatus.Connect([self](std::shared_ptr<BadgeData> badge) {
            if (auto* screen = self.Get())
                screen->OnChangeBadgeStatus(badge);
        });
    if (auto* close = _badgesDetailCloseButton.Get())
        _closeClicks =
            close->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
                if (auto* screen = self.Get())
                    screen->ShowDefaultView();
            });
    // The cards stay out of sight until a tile is clicked.
    BadgeLooks::SetShown(_detailView.Get(), false);
}

void BadgePresenterV3::OnEnable()
{
    // Needed on each enable, because OnDisable destroys the pager together with its cards. It has
    // to exist before the content arrives.
    _pager.Create(_badgeDetailScrollViewTemplate, _detailView.Get());
    CreateContentAsync();
}

void BadgePresenterV3::OnDisable()
{
    // The wait and the refresh are cancelled before the content is cleared, so that neither can
    // build new tiles in a screen that is being emptied.
    StopWaiting();
    _refresh.Dispose();
    // CreateContentAsync switched the button off, and a cancelled refresh will not reach the
    // handler that switches it on again.
    BadgeScreenLoading::SetBadgeButtonInteractable(true);
    ClearExistBadgeItem();
}

void BadgePresenterV3::CreateContentAsync()
{
    if (!PersistentService::Instance())
        return;
    BadgeScreenLoading::SetBadgeButtonInteractable(false);
    _isCreatedContent = false;
    // A retry can come here again, so the previous wait is dropped first.
    _createContentObservable.Dispose();
    // Set before the wait starts, so that a callback arriving at once already finds it true.
    _waiting = true;
    engine::Ref<BadgePresenterV3> self{this};
    _createContentObservable = BadgeScreenLoading::WaitForDownload(this, [self] {
        auto* screen = self.Get();
        // StopWaiting clears the flag, so a late callback after a disable does nothing, and a
        // second callback does not fetch again.
        if (!screen || !screen->_waiting)
            return;
        screen->_waiting = false;
        screen->FetchBadgeData();
    });
}

void BadgePresenterV3::FetchBadgeData()
{
    auto* session = PersistentService::Instance();
    _badgeModel = session ? session->GetBadgesModel() : nullptr;
    // Tiles are numbered from 0 again, to match the card numbers given in RefreshBadgesContent.
    _badgeItemNumberOrder = 0;
    if (_badgeModel) {
        session->PlayLoadingIndicator();
        engine::Ref<BadgePresenterV3> self{this};
        _refresh.Dispose();
        // The subscription ends when the screen is disabled, so an answer that comes later builds
        // nothing.
        _refresh = _badgeModel->RefreshUnlockBadges().TakeUntilDisable(this).Subscribe(
            [self](const BadgeList&) {
                // The list handed over is not used; the content is built from the model, which is
                // asked for its Application badges.
                if (auto* screen = self.Get())
                    screen->RefreshBadgesContent();
            },
            [self](std::exception_ptr) {
                // Passes on a retry that repeats the whole chain, including the wait. By the time
                // it is called the screen may be closed, so it goes ahead only when active and
                // enabled.
                BadgeScreenLoading::RefreshFailed([self] {
                    if (auto* screen = self.Get(); screen && screen->isActiveAndEnabled())
                        screen->CreateContentAsync();
                });
            },
            [] {
                if (auto* s = PersistentService::Instance())
                    s->StopLoadingIndicator();
                BadgeScreenLoading::SetBadgeButtonInteractable(true);
            });
    } else {
        // Without a model no refresh runs, so the button has to be released here.
        BadgeScreenLoading::SetBadgeButtonInteractable(true);
    }
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->TrackBadgeScreenViewed();
}

void BadgePresenterV3::RefreshBadgesContent()
{
    if (auto* session = PersistentService::Instance())
        session->PlayLoadingIndicator();
    // Must come before the cards, because it fills and sorts the list they are made from.
    CreateBadgeDefaultCategory();
    // Cards count from 0 in the same sorted order as the tiles, so a tile's number finds its card.
    int number = 0;
    for (const auto& badge : _actionBadgesData)
        AddCard(badge, number++);
    _pager.UpdateLayout();
    ShowDefaultView();
    _isCreatedContent = true;
}

void BadgePresenterV3::CreateBadgeDefaultCategory()
{
    if (!_badgeModel)
        return;
    // A list of the screen's own, so sorting it does not disturb the order inside the model.
    _actionBadgesData = _badgeModel->FindAll(BadgeCategory::Application);
    std::stable_sort(_actionBadgesData.begin(), _actionBadgesData.end(),
                     [](const auto& a, const auto& b) { return a->sortOrder < b->sortOrder; });
    engine::Ref<BadgePresenterV3> self{this};
    for (const auto& badge : _actionBadgesData) {
        auto* tile = BadgeDetailPager::AddTile(_badgeItemTemplate, _actionBadgesParent.Get(), badge,
                                               _badgeItemNumberOrder, [self](int number) {
                                                   if (auto* screen = self.Get())
                                                       screen->ShowDetailView(number);
                                               });
        if (tile)
            _badgeItemsDefaults.emplace_back(tile);
        // Counts even when the tile could not be created, which keeps later tiles in step with
        // their cards.
        ++_badgeItemNumberOrder;
    }
}

void BadgePresenterV3::CreateBadgeDetailCategory()
{
    for (const auto& badge : _actionBadgesData)
        AddCard(badge, _badgeItemNumberOrder);
    _pager.UpdateLayout();
}

void BadgePresenterV3::AddCard(const std::shared_ptr<BadgeData>& badge, int numberOrder)
{
    auto* card = _pager.AddCard<BadgeItemDetailPresenterV3>(_badgeItemDetailTemplate, badge, numberOrder);
    if (!card)
        return;
    engine::Ref<BadgePresenterV3> self{this};
    // Added once to each newly created card. The card only asks for the change; the popup opened
    // from here handles it.
    card->OnUserWantToUpdateBadgeStatus.Add([self](std::shared_ptr<BadgeData> b) {
        if (auto* screen = self.Get())
            screen->OnShowConfirmPopupChangeBadgeStatus(b);
    });
    _badgeItemsDetails.emplace_back(card);
}

void BadgePresenterV3::ShowDetailView(int numberOrder)
{
    engine::Debug::Log("Show badge detail: " + std::to_string(numberOrder));
    BadgeLooks::SetShown(_detailView.Get(), true);
    // The number given by the tile is used directly as the page to show.
    _pager.JumpTo(numberOrder);
}

void BadgePresenterV3::ShowDefaultView()
{
    if (auto* detail = _detailView.Get()) {
        detail->SetAsLastSibling();
        detail->gameObject()->SetActive(false);
    }
}

void BadgePresenterV3::OnShowConfirmPopupChangeBadgeStatus(const std::shared_ptr<BadgeData>& badge)
{
    // Closes the detail view first, so the popup appears over the tiles.
    ShowDefaultView();
    if (auto* popup = _badgeActiveConfirm.Get()) {
        popup->SetEnabled(true);
        popup->Init(badge);
    }
}

void BadgePresenterV3::OnChangeBadgeStatus(const std::shared_ptr<BadgeData>& badge)
{
    // Tiles and cards are matched by pointer: they share the same badge object as the popup, and
    // an equal copy would match none.
    for (const auto& tile : _badgeItemsDefaults)
        if (auto* t = tile.Get(); t && t->GetBadgeData() == badge)
            t->UpdateItemStatus();
    for (const auto& card : _badgeItemsDetails)
        if (auto* c = card.Get(); c && c->GetBadgeData() == badge)
            c->UpdateItemStatus();
    // An activated badge needs only the redraw above; the rest is for completed ones.
    if (!badge || badge->GetBadgeStatus() != BadgeUnlockStatus::COMPLETED)
        return;
    // This screen shows no congratulations: the completed badge only counts as seen.
    engine::Debug::Log("Need to show badge congrats panel");
    // Marks the badge object itself, while the call below passes the same status to the model.
    badge->SetViewStatus(BadgeUnlockView::VIEWED);
    if (_badgeModel)
        _badgeModel->UpdateBadgeViewStatus(*badge, BadgeUnlockView::VIEWED);
}

void BadgePresenterV3::StopWaiting()
{
    // Only the wait for the download counts here. Once the fetch has begun the flag is false and
    // OnDisable cancels the refresh separately.
    if (!_waiting)
        return;
    _waiting = false;
    _createContentObservable.Dispose();
    if (auto* session = PersistentService::Instance()) {
        session->StopLoadingIndicator();
        engine::Debug::Log("Stop loading indicator when disable game object");
    }
}

void BadgePresenterV3::ClearExistBadgeItem()
{
    // Tiles are destroyed singly, the cards go with the pager. The lists of references are emptied
    // afterwards, so nothing points at the old objects.
    for (const auto& tile : _badgeItemsDefaults)
        if (auto* t = tile.Get())
            engine::Destroy(t->gameObject());
    _pager.Destroy();
    _badgeItemsDefaults.clear();
    _badgeItemsDetails.clear();
    _actionBadgesData.clear();
    _isCreatedContent = false;
    _badgeItemNumberOrder = 0;
    // Asked for last, when the tiles, cards and badge list have been let go.
    if (auto* resources = engine::Resources::Current())
        resources->UnloadUnusedAssets();
}
