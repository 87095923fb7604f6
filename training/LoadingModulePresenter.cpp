/*
 * Fills the loading bar while the current module downloads, then opens what follows. OnEnable
 * empties the bar, connects it to the model's progress, applies the module's colour and icon, and
 * goes on at once if the download is done. Otherwise it checks at the end of each frame, refreshes
 * the training progress once the download is done and then calls NextPanel. The waits end when the
 * screen is disabled, so the next enabling starts them afresh.
 */
#include "training/LoadingModulePresenter.h"

#include "engine/ColorUtility.h"
#include "engine/Debug.h"
#include "engine/rx/FrameStreams.h"
#include "engine/tween/BindMethod.h"
#include "engine/tween/Tween.h"
#include "model/CoreGameModel.h"
#include "model/records/TrainingModuleData.h"
#include "services/navigation/NavigationController.h"
#include "services/session/PersistentService.h"

namespace {

std::shared_ptr<model::CoreGameModel> Core()
{
    auto* session = PersistentService::Instance();
    return session ? session->GetCoreGameModel() : nullptr;
}

} // namespace

void LoadingModulePresenter::Awake()
{
    // Kept from before OnEnable enlarges the icon. Each enabling then sets three times this scale;
    // multiplying the current one would give 9 times the size on the second visit.
    if (auto* icon = _loadingSeasonIcon.Get())
        _loadingSeasonIconScaleOrigin = icon->transform()->localScale();
}

void LoadingModulePresenter::OnEnable()
{
    auto core = Core();
    OnDownloadProgressChange(0);
    if (!core)
        return;
    // Connected while enabled: the model outlives this screen.
    _progress = core->DownloadModuleProgress().Connect(
        [this](float progress) { OnDownloadProgressChange(progress); });

    auto module = core->CurrentTrainingModule();
    if (module) {
        if (auto* theme = _themeBackgroundColor.Get())
            if (auto color = engine::ColorUtility::ParseHtml(module->Color))
                theme->SetColor(*color);
        if (auto icon = module->IconData(); icon && _loadingSeasonIcon)
            if (auto sprite = icon->Sprite()) {
                _loadingSeasonIcon->SetSprite(sprite);
                _loadingSeasonIcon->SetNativeSize();
                _loadingSeasonIcon->transform()->SetLocalScale(_loadingSeasonIconScaleOrigin * 3.0f);
            }
    }
    // Content that is already there needs neither the frame wait nor the progress refresh.
    if (core->IsDownloadCurrentModuleDone()) {
        NextPanel();
        return;
    }
    // The frame callback holds the model weakly and reaches the screen through a Ref, so it checks
    // both before use and does not keep the model alive.
    std::weak_ptr<model::CoreGameModel> weakCore = core;
    engine::Ref<LoadingModulePresenter> self{this};
    _waitingForDownloadDone.Dispose();
    _waitingForDownloadDone =
        engine::rx::EveryEndOfFrame().TakeUntilDisable(this).Subscribe([self, weakCore](int64_t) {
            auto* screen = self.Get();
            auto c = weakCore.lock();
            if (!screen || !c || !c->IsDownloadCurrentModuleDone())
                return;
            // Disposed before the refresh starts, or the next frame would find the download done
            // again and start another one.
            screen->_waitingForDownloadDone.Dispose();
            screen->RefreshAndContinue();
        });
}

void LoadingModulePresenter::RefreshAndContinue()
{
    auto core = Core();
    if (!core)
        return;
    engine::Ref<LoadingModulePresenter> self{this};
    // A retry comes through here too, so an earlier refresh is dropped before its successor is
    // stored.
    _progressRefresh.Dispose();
    _progressRefresh = core->RefreshTrainingProgress().TakeUntilDisable(this).Subscribe(
        [self](const UserProgress&) {
            if (auto* screen = self.Get())
                screen->NextPanel();
        },
        [self](std::exception_ptr) {
            // Without a retry the trainee would wait here for good.
            if (auto* session = PersistentService::Instance())
                session->OnDownloadErrorEvent.Raise([self] {
                    if (auto* screen = self.Get(); screen && screen->isActiveAndEnabled())
                        screen->RefreshAndContinue();
                });
        });
}

void LoadingModulePresenter::OnDisable()
{
    // The progress refresh is not disposed here because TakeUntilDisable already ends it.
    _waitingForDownloadDone.Dispose();
    _progress.Disconnect();
}

void LoadingModulePresenter::OnDestroy()
{
    _progress.Disconnect();
}

void LoadingModulePresenter::OnDownloadProgressChange(float progress)
{
    if (auto* bar = _loadingBarImage.Get())
        bar->SetFillAmount(progress);
}

void LoadingModulePresenter::NextPanel()
{
    auto* session = PersistentService::Instance();
    auto core = Core();
    if (!session || !core)
        return;
    // A listener for the quick-play game takes precedence over both panels, and the game id
    // travels with the event.
    if (session->OnPlayQuickPlayableGame.HasListeners()) {
        session->OnPlayQuickPlayableGame.Raise(session->QuickPlayableGameId());
        return;
    }
    auto module = core->CurrentTrainingModule();
    // Progress stays null without a module or a record for it, and that case opens the trailer
    // just like a trailer not yet played.
    const ModuleProgress* progress = module ? core->FindModuleProgressById(module->DatabaseId) : nullptr;
    auto* navigation = NavigationController::Instance();
    if (!navigation)
        return;
    if (progress && progress->IsModuleTrailerPlayed)
        navigation->OpenPanel(Category::Training, true);
    else
        navigation->OpenPanel(Category::SeasonTrailer, false);
}

void LoadingModulePresenter::FadeIn()
{
    // Takes the alpha to 0 over 3 seconds after a delay of 3, then chains FadeOut, which brings it
    // back to 1 in one second and chains nothing.
    PlayAnimationFade(0, 3, 3, "FadeOut");
}

void LoadingModulePresenter::FadeOut()
{
    PlayAnimationFade(1, 1, 0, "");
}

void LoadingModulePresenter::OnUpdateFade(float alpha)
{
    if (auto* info = _loadingInfo.Get())
        info->SetAlpha(alpha);
    if (auto* icon = _loadingSeasonIcon.Get())
        icon->SetAlpha(alpha);
}

void LoadingModulePresenter::PlayAnimationFade(float to, float time, float delay, const std::string& callback)
{
    // Starting from the alpha now shown avoids a jump when a fade follows another. The text
    // decides, then the icon, and 1 is used when neither is set.
    const float from =
        _loadingInfo ? _loadingInfo->alpha() : (_loadingSeasonIcon ? _loadingSeasonIcon->alpha() : 1);
    engine::tween::TweenOptions options;
    options.time = time;
    options.delay = delay;
    std::function<void()> onComplete;
    // Only these two names chain another fade; any other string, the empty one included, leaves
    // onComplete empty.
    if (callback == "FadeOut")
        onComplete = engine::tween::BindMethod(this, &LoadingModulePresenter::FadeOut);
    else if (callback == "FadeIn")
        onComplete = engine::tween::BindMethod(this, &LoadingModulePresenter::FadeIn);
    engine::tween::Tween::Value<float>(this, from, to, options,
                                       engine::tween::BindMethod(this, &LoadingModulePresenter::OnUpdateFade),
                                       std::move(onComplete));
}
