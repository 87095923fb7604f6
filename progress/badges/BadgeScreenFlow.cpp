/*
 * Carries a badge screen from enable to content: Wait holds until the badges are downloaded, its
 * callback leads to Refresh, and Refresh takes the session's model and calls the screen's build.
 * The model taken there is kept for the screen and for ShowStatusChange, which reports seen badges
 * through it. A new wait or refresh disposes the one before it, and Stop ends both.
 */
#include "progress/badges/BadgeScreenFlow.h"

#include "engine/Component.h"
#include "engine/Debug.h"
#include "engine/ui/Button.h"
#include "model/badges/BadgeData.h"
#include "model/badges/BadgesModel.h"
#include "progress/badges/BadgeActivateConfirmPresenter.h"
#include "progress/badges/BadgeDetailCard.h"
#include "progress/badges/BadgeItemPresenterV2.h"
#include "progress/badges/BadgeScreenLoading.h"
#include "services/session/PersistentService.h"

void BadgeScreenFlow::Wire(engine::Component* owner, BadgeActivateConfirmPresenter* popup,
                           engine::Button* close, std::function<void(std::shared_ptr<BadgeData>)> changed,
                           std::function<void()> closed)
{
    if (popup)
        _statusChanged = popup->OnChangeBadgeStatus.Connect(std::move(changed));
    if (close)
        _closeClicks = close->OnClickAsObservable().TakeUntilDestroy(owner).Subscribe(
            [closed = std::move(closed)](const engine::rx::Unit&) { closed(); });
}

void BadgeScreenFlow::Wait(engine::Component* owner, std::function<void()> fetch)
{
    if (!PersistentService::Instance())
        return;
    BadgeScreenLoading::SetBadgeButtonInteractable(false);
    _wait.Dispose();
    // Raised before WaitForDownload is called, because the callback gives up when it finds the
    // flag down.
    _waiting = true;
    // This lives as long as its owner: a live owner means a live flow.
    engine::Ref<engine::Component> guard{owner};
    _wait = BadgeScreenLoading::WaitForDownload(owner, [this, guard, fetch = std::move(fetch)] {
        if (!guard.Get() || !_waiting)
            return;
        // Lowered before fetch runs, so that a wait started from inside fetch keeps the flag it
        // raises.
        _waiting = false;
        fetch();
    });
}

void BadgeScreenFlow::Refresh(engine::Component* owner, std::function<void()> build,
                              std::function<void()> retry, bool buttonBackAtEnd)
{
    auto* session = PersistentService::Instance();
    // Without a session the old model is dropped too, so Model() does not hand out one from an
    // earlier session.
    _model = session ? session->GetBadgesModel() : nullptr;
    if (!_model) {
        // Wait disabled the button, and with no refresh to follow nothing later in this flow would
        // enable it until Stop.
        BadgeScreenLoading::SetBadgeButtonInteractable(true);
        return;
    }
    session->PlayLoadingIndicator();
    _refresh.Dispose();
    // The three handlers take the answer, the failure and the normal end. An Rx stream that fails
    // does not also complete, so the last handler is skipped then and RefreshFailed does the
    // clearing up.
    _refresh = _model->RefreshUnlockBadges().TakeUntilDisable(owner).Subscribe(
        [build = std::move(build)](const std::vector<std::shared_ptr<BadgeData>>&) { build(); },
        [retry = std::move(retry)](std::exception_ptr) { BadgeScreenLoading::RefreshFailed(retry); },
        [buttonBackAtEnd] {
            if (auto* s = PersistentService::Instance())
                s->StopLoadingIndicator();
            if (buttonBackAtEnd)
                BadgeScreenLoading::SetBadgeButtonInteractable(true);
        });
}

void BadgeScreenFlow::Stop()
{
    // The indicator is hidden here only when a wait was cut short; a wait that has already called
    // back lowered the flag itself.
    if (_waiting) {
        _waiting = false;
        _wait.Dispose();
        if (auto* session = PersistentService::Instance()) {
            session->StopLoadingIndicator();
            engine::Debug::Log("Stop loading indicator when disable game object");
        }
    }
    _refresh.Dispose();
    BadgeScreenLoading::SetBadgeButtonInteractable(true);
}

void BadgeScreenFlow::OpenActivation(BadgeActivateConfirmPresenter* popup,
                                     const std::shared_ptr<BadgeData>& badge)
{
    if (popup) {
        popup->SetEnabled(true);
        popup->Init(badge);
    }
}

bool BadgeScreenFlow::ShowStatusChange(const std::shared_ptr<BadgeData>& badge, const Tiles& tiles,
                                       const std::vector<BadgeDetailCard*>& cards)
{
    for (const auto& tile : tiles)
        if (auto* t = tile.Get(); t && t->GetBadgeData() == badge)
            t->UpdateItemStatus();
    // The pointers are used without a null test because the template overload has already left out
    // destroyed cards.
    for (auto* card : cards)
        if (card->GetBadgeData() == badge)
            card->UpdateItemStatus();
    // A badge that was only activated stops here, after its tile and card were redrawn.
    if (!badge || badge->GetBadgeStatus() != BadgeUnlockStatus::COMPLETED)
        return false;
    engine::Debug::Log("Need to show badge congrats panel");
    // The local mark is set even without a model; only the backend call depends on one.
    badge->SetViewStatus(BadgeUnlockView::VIEWED);
    if (_model)
        _model->UpdateBadgeViewStatus(*badge, BadgeUnlockView::VIEWED);
    return true;
}
