/*
 * Shared loading steps for the badge screens, all static and without state of their own. They
 * reach the session and the navigation bar through their singletons and check each for null before
 * use. The caller keeps the subscription that WaitForDownload returns and can end the wait early
 * with it.
 */
#include "progress/badges/BadgeScreenLoading.h"

#include "engine/Component.h"
#include "engine/Debug.h"
#include "engine/rx/FrameStreams.h"
#include "engine/ui/Button.h"
#include "model/badges/BadgesModel.h"
#include "services/navigation/NavigationController.h"
#include "services/session/PersistentService.h"

void BadgeScreenLoading::SetBadgeButtonInteractable(bool interactable)
{
    if (auto* navigation = NavigationController::Instance())
        if (auto* button = navigation->BadgeButton.Get())
            button->SetInteractable(interactable);
}

engine::rx::Subscription BadgeScreenLoading::WaitForDownload(engine::Component* owner,
                                                             std::function<void()> whenDownloaded)
{
    if (auto* session = PersistentService::Instance())
        session->PlayLoadingIndicator();
    // The session and its model are looked up again in each check, so the wait also covers a model
    // that appears later.
    return engine::rx::EveryUpdateUntil([] {
               auto* s = PersistentService::Instance();
               return s && s->GetBadgesModel() && s->GetBadgesModel()->DownloadDone;
           })
        .TakeUntilDestroy(owner)
        .Subscribe([whenDownloaded = std::move(whenDownloaded)](const engine::rx::Unit&) {
            engine::Debug::Log("Stop loading indicator after content was created");
            // The indicator stops before the callback runs. A callback that starts it again for
            // its next step therefore keeps it on; in the reverse order this stop would cancel
            // that.
            if (auto* s = PersistentService::Instance())
                s->StopLoadingIndicator();
            whenDownloaded();
        });
}

void BadgeScreenLoading::RefreshFailed(std::function<void()> retry)
{
    auto* session = PersistentService::Instance();
    if (!session)
        return;
    session->StopLoadingIndicator();
    SetBadgeButtonInteractable(true);
    session->OnDownloadErrorEvent.Raise(std::move(retry));
}
