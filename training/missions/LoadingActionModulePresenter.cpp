/*
 * Fills the loading screen from the session's current action-learning item and leaves it once that
 * item's content is there. OnEnable resets the bar, connects it to the download progress and
 * paints the background and icon; then it either opens the Missions panel at once or tests the
 * item at the end of each frame. The bar has no part in that decision, which rests on
 * DownloadContentDone alone.
 */
#include "training/missions/LoadingActionModulePresenter.h"

#include "engine/rx/FrameStreams.h"
#include "foundation/ColorConvert.h"
#include "model/CoreGameModel.h"
#include "model/actionlearning/ActionLearningModel.h"
#include "services/navigation/NavigationController.h"
#include "services/scenes/ScenesManager.h"
#include "services/session/PersistentService.h"

namespace {

// Null when the session, the learning model or the chosen item is absent, so a caller needs a
// single test.
std::shared_ptr<ActionLearningItemModel> CurrentItem()
{
    auto* session = PersistentService::Instance();
    auto learning = session ? session->GetActionLearningModel() : nullptr;
    return learning ? learning->CurrentActionLearning : nullptr;
}

} // namespace

void LoadingActionModulePresenter::OnEnable()
{
    OnDownloadProgressChange(0);
    auto* session = PersistentService::Instance();
    // Connected while enabled: the model outlives this screen.
    if (auto core = session ? session->GetCoreGameModel() : nullptr)
        _progress = core->DownloadModuleProgress().Connect(
            [this](float progress) { OnDownloadProgressChange(progress); });
    auto item = CurrentItem();
    // With no item the bar still follows the progress, but nothing waits for the download.
    if (!item)
        return;
    if (auto* background = _backgroundColor.Get()) {
        engine::Color colour = background->color();
        if (ColorConvert::TryParseHtmlString(item->Color, colour))
            background->SetColor(colour);
    }
    if (auto icon = item->IconData(); icon && _loadingIcon)
        if (auto sprite = icon->Sprite()) {
            _loadingIcon->SetSprite(sprite);
            _loadingIcon->SetNativeSize();
            // Scaled from the stored origin, not from the current scale, so enabling the screen
            // again does not multiply it: an origin of 1 gives 3 each time.
            _loadingIcon->transform()->SetLocalScale(_loadingSeasonIconScaleOrigin * 3.0f);
        }
    if (item->DownloadContentDone) {
        OpenMissionPanel();
        return;
    }
    engine::Ref<LoadingActionModulePresenter> self{this};
    // Weak, so that the wait does not keep the item alive by itself.
    std::weak_ptr<ActionLearningItemModel> watched = item;
    _waitingForDownloadDone.Dispose();
    _waitingForDownloadDone =
        engine::rx::EveryEndOfFrame().TakeUntilDisable(this).Subscribe([self, watched](int64_t) {
            auto* screen = self.Get();
            auto waited = watched.lock();
            if (!screen || !waited || !waited->DownloadContentDone)
                return;
            // Ended before the panel opens, so a later frame cannot open it a second time.
            screen->_waitingForDownloadDone.Dispose();
            screen->OpenMissionPanel();
        });
}

void LoadingActionModulePresenter::OnDisable()
{
    _waitingForDownloadDone.Dispose();
    _progress.Disconnect();
}

void LoadingActionModulePresenter::OnDestroy()
{
    _waitingForDownloadDone.Dispose();
    _progress.Disconnect();
}

void LoadingActionModulePresenter::OpenMissionPanel()
{
    if (auto* scenes = ScenesManager::Instance())
        scenes->RecentMissionScrollVerticalValue = 1;
    if (auto* navigation = NavigationController::Instance())
        navigation->OpenPanel(Category::Missions, false);
}

void LoadingActionModulePresenter::OnDownloadProgressChange(float progress)
{
    if (auto* bar = _loadingBar.Get())
        bar->SetValue(progress);
}
