/*
 * Plays a video from a URL with a fading play button, an automatic hide and animated minimised and
 * maximised layouts. PlayVideo sets the state and starts preparation; playback begins when the
 * prepared signal arrives, and until then _loadingWasDone keeps play, pause and resizing from
 * acting. Clicks, the hide timer and the end signal share _isPlaying and _isShowUI, which record
 * whether the video runs and whether the button is on screen. FadeUI and TweenLayout each stop
 * earlier tweens on the object they animate before starting new ones.
 */
#include "webviews/video/CustomVideoPlayer.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/render/Sprite.h"
#include "engine/rx/FrameStreams.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/video/VideoPlayer.h"
#include "services/transitions/SystemUIController.h"

using engine::tween::Tween;
using engine::tween::TweenOptions;

void CustomVideoPlayer::Awake()
{
    if (auto* button = _playResumeButton.Get()) {
        // The fade needs a canvas group, so one is added when the button has none.
        _uiFadeGroup = button->GetComponent<engine::CanvasGroup>();
        if (!_uiFadeGroup)
            _uiFadeGroup = button->gameObject()->AddComponent<engine::CanvasGroup>();
        _buttonImage = button->GetComponent<engine::Image>();
    }
    engine::Ref<CustomVideoPlayer> self{this};
    if (auto* player = _videoPlayer.Get()) {
        _prepared = player->prepareCompleted().Connect([self](engine::VideoPlayer* source) {
            if (auto* p = self.Get())
                p->OnVideoPlayerPrepareComplete(source);
        });
        _ended = player->loopPointReached().Connect([self](engine::VideoPlayer* source) {
            if (auto* p = self.Get())
                p->VideoPlayLoopPointReached(source);
        });
        // Null when the player's transform is no RectTransform; then the layout code below and
        // TweenLayout do nothing.
        _videoPlayerTransform = dynamic_cast<engine::RectTransform*>(player->transform());
    }
    if (auto* toggle = _maximizeMinimizeToggle.Get())
        _toggled =
            toggle->OnValueChangedAsObservable().TakeUntilDestroy(this).Subscribe([self](const bool& on) {
                if (auto* p = self.Get())
                    p->Resize(on);
            });
    // Turns a member function into a click callback that looks the player up through the Ref at
    // each click, so a click after its destruction does nothing.
    auto click = [self](void (CustomVideoPlayer::*handler)()) {
        return [self, handler] {
            if (auto* p = self.Get())
                (p->*handler)();
        };
    };
    if (auto* button = _playResumeButton.Get())
        _playClicks = button->clicked().Connect(click(&CustomVideoPlayer::OnPlayResumeClicked));
    if (auto* button = _showUIButton.Get())
        _showClicks = button->clicked().Connect(click(&CustomVideoPlayer::OnShowUIClicked));
    if (auto* button = _exitButton.Get())
        _exitClicks = button->clicked().Connect(click(&CustomVideoPlayer::ExitVideoPlayer));
    if (auto* video = _videoPlayerTransform.Get())
        if (auto* layout = _minimizeLayout.Get()) {
            video->SetSizeDelta(layout->sizeDelta());
            video->SetLocalRotation(layout->localRotation());
        }
}

void CustomVideoPlayer::PlayVideo(const std::string& url)
{
    gameObject()->SetActive(true);
    if (auto* button = _playResumeButton.Get())
        button->gameObject()->SetActive(false);
    ShowFace(_pauseSprite);
    // Set at once, not when playback begins, so OnShowUIClicked accepts taps from here on.
    _isPlaying = true;
    _isShowUI = false;
    if (auto* player = _videoPlayer.Get()) {
        player->SetSource(engine::VideoSource::Url);
        player->SetUrl(url);
        player->Prepare();
    }
    _loadingWasDone = false;
}

void CustomVideoPlayer::ExitVideoPlayer()
{
    // Without this, a timer still running could fade the button of a closed player.
    _autoHide.Dispose();
    gameObject()->SetActive(false);
}

void CustomVideoPlayer::OnVideoPlayerPrepareComplete(engine::VideoPlayer*)
{
    _loadingWasDone = true;
    OnPlay(true);
}

void CustomVideoPlayer::OnPlay(bool value)
{
    auto* player = _videoPlayer.Get();
    if (!_loadingWasDone || !player)
        return;
    if (value)
        player->Play();
    else
        player->Pause();
}

void CustomVideoPlayer::OnPlayResumeClicked()
{
    // Also handles replay: the end of the video leaves _isPlaying false and the time at 0, so the
    // next press takes the second branch and plays from the start.
    if (_isPlaying) {
        OnPlay(false);
        ShowFace(_playSprite);
        _isPlaying = false;
        FadeInUI(kControlsFadeSeconds);
        _isShowUI = true;
    } else {
        OnPlay(true);
        ShowFace(_pauseSprite);
        _isShowUI = false;
        FadeOutUI(kControlsFadeSeconds);
        _isPlaying = true;
    }
}

void CustomVideoPlayer::OnShowUIClicked()
{
    // A tap counts only while the video plays with the button hidden; when paused or ended, the
    // button stays on screen.
    if (!_isPlaying || _isShowUI)
        return;
    // A finished fade-out leaves the button inactive, so it is activated before the fade, which
    // would otherwise not be seen.
    if (auto* button = _playResumeButton.Get())
        button->gameObject()->SetActive(true);
    FadeInUI(kControlsFadeSeconds);
    _isShowUI = true;
    // A later tap's timer replaces an earlier one that has not fired.
    _autoHide.Dispose();
    engine::Ref<CustomVideoPlayer> self{this};
    // The state is checked when the timer fires, not when it starts: after a pause or the end of
    // the video in the meantime, the button stays.
    _autoHide = engine::rx::Timer(_autoHideUITime).TakeUntilDestroy(this).Subscribe([self](const int64_t&) {
        auto* p = self.Get();
        if (!p || !p->_isPlaying)
            return;
        p->FadeOutUI(kControlsFadeSeconds);
        p->_isShowUI = false;
    });
}

void CustomVideoPlayer::VideoPlayLoopPointReached(engine::VideoPlayer* source)
{
    _isPlaying = false;
    ShowFace(_replaySprite);
    FadeInUI(kEndFadeSeconds);
    _isShowUI = true;
    if (auto* player = source ? source : _videoPlayer.Get())
        player->SetTime(0);
}

void CustomVideoPlayer::FadeInUI(float time)
{
    FadeUI(1, time);
}

void CustomVideoPlayer::FadeOutUI(float time)
{
    FadeUI(0, time);
}

void CustomVideoPlayer::FadeUI(float to, float time)
{
    // Stops a fade still running, so two do not drive the alpha together. The new one starts from
    // the current alpha: cut off at 0.4, a fade-out turns back towards 1 from 0.4.
    Tween::Stop(gameObject());
    engine::Ref<engine::CanvasGroup> group = _uiFadeGroup;
    engine::Ref<engine::Button> button = _playResumeButton;
    if (!group)
        return;
    TweenOptions options;
    options.time = time;
    Tween::To<float>(
        gameObject(), [group] { return group ? group->alpha() : 0.0f; },
        [group](const float& alpha) {
            if (auto* g = group.Get())
                g->SetAlpha(alpha);
        },
        to, options,
        [button, to] {
            // Follows the target: after a fade to 0 the invisible button is inactive and takes no
            // taps; after a fade to 1 it is active, even if it was hidden when the fade began.
            if (auto* b = button.Get())
                b->gameObject()->SetActive(to > 0);
        });
}

void CustomVideoPlayer::Resize(bool minimize)
{
    if (minimize)
        Minimize();
    else
        Maximize();
}

void CustomVideoPlayer::Minimize()
{
    if (!_loadingWasDone)
        return;
    // Maximize passes Hidden to the bridge; this passes the controller's own statusBarState again.
    if (SystemUIController::HasInstance())
        if (auto* controller = SystemUIController::Instance(); controller && controller->bridge())
            controller->bridge()->SetStatusBarState(controller->statusBarState);
    auto* layout = _minimizeLayout.Get();
    if (layout)
        TweenLayout(layout->sizeDelta(), {0, 0, 0});
}

void CustomVideoPlayer::Maximize()
{
    if (!_loadingWasDone)
        return;
    if (SystemUIController::HasInstance())
        if (auto* controller = SystemUIController::Instance(); controller && controller->bridge())
            controller->bridge()->SetStatusBarState(SystemUIController::OverlayState::Hidden);
    if (auto* layout = _maximizeLayout.Get())
        TweenLayout(layout->sizeDelta(), layout->rotation().eulerAngles());
}

void CustomVideoPlayer::TweenLayout(engine::Vector2 size, engine::Vector3 euler)
{
    engine::Ref<engine::RectTransform> video = _videoPlayerTransform;
    if (!video)
        return;
    engine::GameObject* object = video->gameObject();
    // Called once before both tweens: a Stop between them would cancel the size tween, as both
    // belong to the same object.
    Tween::Stop(object);
    TweenOptions options;
    options.time = kLayoutSeconds;
    Tween::To<engine::Vector2>(
        object, [video] { return video ? video->sizeDelta() : engine::Vector2{}; },
        [video](const engine::Vector2& s) {
            if (auto* v = video.Get())
                v->SetSizeDelta(s);
        },
        size, options);
    Tween::To<engine::Vector3>(
        object, [video] { return video ? video->rotation().eulerAngles() : engine::Vector3{}; },
        [video](const engine::Vector3& e) {
            if (auto* v = video.Get())
                v->SetRotation(engine::Quaternion::Euler(e.x, e.y, e.z));
        },
        euler, options);
}

void CustomVideoPlayer::ShowFace(const std::shared_ptr<engine::Sprite>& sprite)
{
    _face = sprite;
    if (auto* image = _buttonImage.Get())
        image->SetSprite(sprite);
    if (auto* label = _faceLabel.Get())
        label->SetText(sprite ? sprite->name() : std::string{});
}
