/*
 * Runs a badges panel whose tiles and detail cards come from one sorted list of Application
 * badges. Enabling creates the pager, waits for the download, refreshes the unlocks and then
 * builds tiles, cards and layout in that order. A tile's number is its badge's index in the sorted
 * list and is handed to the pager as the page to jump to, so tiles and cards must keep the same
 * order. Disabling stops the flow and then clears what the build filled.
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
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/session/PersistentService.h"

#include <algorithm>

void BadgePresenterV3::Start()
{
    _flow.Wire(this, _badgeActiveConfirm.Get(), _badgesDetailCloseButton.Get(),
               &BadgePresenterV3::OnChangeBadgeStatus, &BadgePresenterV3::ShowDefaultView);
    BadgeLooks::SetShown(_detailView.Get(), false);
}

void BadgePresenterV3::OnEnable()
{
    _pager.Create(_badgeDetailScrollViewTemplate, _detailView.Get());
    CreateContentAsync();
}

void BadgePresenterV3::OnDisable()
{
    // The flow stops first, so a pending download or refresh cannot start a build on the lists
    // being cleared.
    _flow.Stop();
    ClearExistBadgeItem();
}

void BadgePresenterV3::CreateContentAsync()
{
    if (!PersistentService::Instance())
        return;
    _isCreatedContent = false;
    _flow.Wait(this, &BadgePresenterV3::FetchBadgeData);
}

void BadgePresenterV3::FetchBadgeData()
{
    _badgeItemNumberOrder = 0;
    // The button may come back at the end of the refresh because RefreshBadgesContent finishes the
    // whole build in one call, without waiting for another frame.
    _flow.Refresh(this, &BadgePresenterV3::RefreshBadgesContent, &BadgePresenterV3::CreateContentAsync, true);
    if (auto* analytics = AnalyticsServiceHelper::Instance())
        analytics->TrackBadgeScreenViewed();
}

void BadgePresenterV3::RefreshBadgesContent()
{
    if (auto* session = PersistentService::Instance())
        session->PlayLoadingIndicator();
    CreateBadgeDefaultCategory();
    // Cards count from 0 on their own, as _badgeItemNumberOrder has already moved past the tiles:
    // with four badges it stands at 4 here.
    int number = 0;
    for (const auto& badge : _actionBadgesData)
        AddCard(badge, number++);
    // One layout pass after the last card covers them all.
    _pager.UpdateLayout();
    ShowDefaultView();
    _isCreatedContent = true;
}

void BadgePresenterV3::CreateBadgeDefaultCategory()
{
    const auto& model = _flow.Model();
    if (!model)
        return;
    _actionBadgesData = model->FindAll(BadgeCategory::Application);
    // The stable sort keeps badges of equal sortOrder in the order the model gave them.
    std::stable_sort(_actionBadgesData.begin(), _actionBadgesData.end(),
                     [](const auto& a, const auto& b) { return a->sortOrder < b->sortOrder; });
    // Handlers hold a Ref and look the screen up at each tap, so a tap after the screen is gone
    // does nothing.
    engine::Ref<BadgePresenterV3> self{this};
    for (const auto& badge : _actionBadgesData) {
        auto* tile = BadgeDetailPager::AddTile(_badgeItemTemplate, _actionBadgesParent.Get(), badge,
                                               _badgeItemNumberOrder, [self](int number) {
                                                   if (auto* screen = self.Get())
                                                       screen->ShowDetailView(number);
                                               });
        if (tile)
            _badgeItemsDefaults.emplace_back(tile);
        // Counts even when no tile could be made, which keeps the number equal to the badge's
        // index in the sorted list.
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
    _pager.JumpTo(numberOrder);
}

void BadgePresenterV3::ShowDefaultView()
{
    // Serves both as the close button's handler and as the last step of a build, so it must also
    // work when the view is already hidden.
    if (auto* detail = _detailView.Get()) {
        detail->SetAsLastSibling();
        detail->gameObject()->SetActive(false);
    }
}

void BadgePresenterV3::OnShowConfirmPopupChangeBadgeStatus(const std::shared_ptr<BadgeData>& badge)
{
    ShowDefaultView();
    BadgeScreenFlow::OpenActivation(_badgeActiveConfirm.Get(), badge);
}

void BadgePresenterV3::OnChangeBadgeStatus(const std::shared_ptr<BadgeData>& badge)
{
    // This screen shows no congratulations: a completed badge only counts as seen.
    _flow.ShowStatusChange(badge, _badgeItemsDefaults, _badgeItemsDetails);
}

void BadgePresenterV3::ClearExistBadgeItem()
{
    for (const auto& tile : _badgeItemsDefaults)
        if (auto* t = tile.Get())
            engine::Destroy(t->gameObject());
    // Cards are not destroyed one by one here; the pager is told to go, and the list of cards
    // below only drops its references.
    _pager.Destroy();
    _badgeItemsDefaults.clear();
    _badgeItemsDetails.clear();
    _actionBadgesData.clear();
    _isCreatedContent = false;
    _badgeItemNumberOrder = 0;
    // Comes last, when this screen has let go of its tiles, cards and badge data.
    if (auto* resources = engine::Resources::Current())
        resources->UnloadUnusedAssets();
}
