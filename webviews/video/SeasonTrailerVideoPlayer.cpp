/*
 * Runs one showing of the trailer panel, from enabling it to leaving for the Training panel.
 * OnEnable takes the current module from the core model, either starts its trailer file or opens
 * Training, and reports which of the two happened. Playback then moves by callbacks: PlayVideo
 * only prepares the player, the prepare callback starts it, and the end callback records a frame
 * number. Update polls that number and shows the call-to-action once the delay has passed. The
 * _isPlaying and _endFrame fields carry the state between these steps, so OnEnable resets both
 * before anything else can start.
 */
#include "webviews/video/SeasonTrailerVideoPlayer.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/rx/Errors.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "foundation/web/WebError.h"
#include "model/CoreGameModel.h"
#include "model/RequestFailure.h"
#include "model/records/TrainingModuleData.h"
#include "services/navigation/NavigationController.h"
#include "services/session/PersistentService.h"

#include <filesystem>
#include <system_error>

namespace {

std::shared_ptr<model::CoreGameModel> Core()
{
    auto* session = PersistentService::Instance();
    return session ? session->GetCoreGameModel() : nullptr;
}

void OpenTraining()
{
    if (auto* navigation = NavigationController::Instance())
        navigation->OpenPanel(Category::Training, false);
}

} // namespace

void SeasonTrailerVideoPlayer::Awake()
{
    // The callbacks capture this Ref instead of the raw pointer and look the component up on each
    // call, so they do nothing once Get returns null.
    engine::Ref<SeasonTrailerVideoPlayer> self{this};
    if (auto* player = _videoPlayer.Get()) {
        _prepared = player->prepareCompleted().Connect([self](engine::VideoPlayer*) {
            if (auto* trailer = self.Get())
                trailer->OnVideoPlayerPrepareComplete();
        });
        _ended = player->loopPointReached().Connect([self](engine::VideoPlayer*) {
            if (auto* trailer = self.Get())
                trailer->VideoPlayLoopPointReached();
        });
    }
    if (auto* exit = _exitButton.Get())
        _exitClicks =
            exit->OnClickAsObservable().TakeUntilDestroy(this).Subscribe([self](const engine::rx::Unit&) {
                if (auto* trailer = self.Get())
                    trailer->ExitVideoPlayer();
            });
}

void SeasonTrailerVideoPlayer::OnEnable()
{
    if (auto* player = _videoPlayer.Get())
        player->SetSource(engine::VideoSource::VideoClip);
    if (auto* callToAction = _callToAction.Get())
        callToAction->SetActive(false);
    // A showing closed during playback or the end delay leaves these set; without the reset, an
    // old _endFrame would bring up the call-to-action over the new trailer.
    _endFrame = -1;
    _isPlaying = false;
    auto core = Core();
    if (!core)
        return;
    _module = core->CurrentTrainingModule();
    if (!_module)
        return;
    auto trailer = _module->VideoData();
    std::error_code error;
    // The error_code overload of exists returns false on a failed lookup instead of throwing, so
    // an unreadable path counts as not cached, just like a missing record or an empty path.
    const bool cached =
        trailer && !trailer->filePath.empty() && std::filesystem::exists(trailer->filePath, error);
    if (cached)
        PlayVideo(trailer->filePath);
    else
        OpenTraining();
    SendModuleProcess(_module->DatabaseId, cached);
}

void SeasonTrailerVideoPlayer::SendModuleProcess(int64_t moduleId, bool playedTrailer)
{
    auto core = Core();
    // Held weakly so that a pending request's error handler does not keep the core model alive; if
    // it is gone by then, the PUT is skipped.
    std::weak_ptr<model::CoreGameModel> weakCore = core;
    core->PostModuleProcess(moduleId, playedTrailer)
        .Subscribe(
            [](const std::string& answer) { engine::Debug::Log("PostModuleProcess: " + answer); },
            [weakCore, moduleId](std::exception_ptr error) {
                engine::Debug::LogWarning("PostModuleProcess failed: " + model::FailureText(error));
                auto web = engine::rx::ErrorAs<WebError>(error);
                auto again = weakCore.lock();
                // Only a status of 400 leads to the PUT. A 500, or an error that is not a
                // WebError, ends with the warning above, and a failed PUT is logged without
                // another try.
                if (!web || web->StatusCode != 400 || !again)
                    return;
                again->PutModuleProcess(moduleId).Subscribe(
                    [](const std::string& answer) { engine::Debug::Log("PutModuleProcess: " + answer); },
                    [](std::exception_ptr e) {
                        engine::Debug::LogError("PutModuleProcess failed: " + model::FailureText(e));
                    });
            });
}

void SeasonTrailerVideoPlayer::PlayVideo(const std::string& url)
{
    gameObject()->SetActive(true);
    _isPlaying = true;
    if (auto* player = _videoPlayer.Get()) {
        player->SetSource(engine::VideoSource::Url);
        player->SetUrl(url);
        player->Prepare();
    }
}

void SeasonTrailerVideoPlayer::OnVideoPlayerPrepareComplete()
{
    if (auto* player = _videoPlayer.Get())
        player->Play();
}

void SeasonTrailerVideoPlayer::VideoPlayLoopPointReached()
{
    // Only the first end after PlayVideo counts; a repeated signal would otherwise move _endFrame
    // forward and delay the call-to-action again.
    if (!_isPlaying)
        return;
    _isPlaying = false;
    _endFrame = engine::Time::frameCount();
}

void SeasonTrailerVideoPlayer::Update()
{
    // With a delay of 5, an end in frame 100 shows the call-to-action in the first Update at frame
    // 105 or later. A negative _endFrame means that nothing is waiting.
    if (_endFrame >= 0 && engine::Time::frameCount() >= _endFrame + kCallToActionDelayFrames)
        ShowCallToAction();
}

void SeasonTrailerVideoPlayer::ShowCallToAction()
{
    // Cleared first so that Update does not call this again in the next frame.
    _endFrame = -1;
    auto core = Core();
    auto module = core ? core->CurrentTrainingModule() : nullptr;
    if (auto* callToAction = _callToAction.Get())
        callToAction->SetActive(true);
    if (!module)
        return;
    // Each missing piece, whether record, sprite or text, leaves what the widget already displays.
    if (auto* image = _endingImage.Get())
        if (auto ending = module->EndingImageData())
            if (auto sprite = ending->Sprite())
                image->SetSprite(std::move(sprite));
    if (auto* description = _endingDescription.Get(); description && !module->EndingDescription.empty())
        description->SetText(module->EndingDescription);
}

void SeasonTrailerVideoPlayer::ExitVideoPlayer()
{
    if (auto* player = _videoPlayer.Get()) {
        player->Stop();
        player->SetSource(engine::VideoSource::VideoClip);
    }
    gameObject()->SetActive(false);
    OpenTraining();
}

void SeasonTrailerVideoPlayer::OnDisable()
{
    if (auto* player = _videoPlayer.Get())
        player->ReleaseRenderTarget();
}
