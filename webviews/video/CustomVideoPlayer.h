#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/rx/Subscription.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
class Text;
class Toggle;
class VideoPlayer;
} // namespace engine

// A panel that plays a video from a URL: a play, pause and replay button that fades away while
// the video plays, a tap on the video that brings it back for a while, an exit button, and a
// toggle between the minimised layout and the full-screen one, which hides the status bar.
class CustomVideoPlayer : public engine::Component {
public:
    static constexpr float kControlsFadeSeconds = 0.5f;
    static constexpr float kEndFadeSeconds = 0.1f;
    static constexpr float kLayoutSeconds = 0.2f;

    // Set in the scene.
    engine::Ref<engine::VideoPlayer> _videoPlayer;
    engine::Ref<engine::Button> _showUIButton;
    engine::Ref<engine::Button> _playResumeButton;
    std::shared_ptr<engine::Sprite> _playSprite;
    std::shared_ptr<engine::Sprite> _pauseSprite;
    std::shared_ptr<engine::Sprite> _replaySprite;
    // On: minimised; off: full screen.
    engine::Ref<engine::Toggle> _maximizeMinimizeToggle;
    engine::Ref<engine::RectTransform> _minimizeLayout;
    engine::Ref<engine::RectTransform> _maximizeLayout;
    engine::Ref<engine::Button> _exitButton;
    float _autoHideUITime{1.5f};
    // Optional: a text that names the button's face, for a screen read as text.
    engine::Ref<engine::Text> _faceLabel;

    void PlayVideo(const std::string& url);
    void ExitVideoPlayer();
    // Plays or pauses once the video is prepared; nothing before.
    void OnPlay(bool value);
    void Resize(bool minimize);
    void Minimize();
    void Maximize();
    void FadeInUI(float time);
    void FadeOutUI(float time);
    void OnVideoPlayerPrepareComplete(engine::VideoPlayer* source);
    void VideoPlayLoopPointReached(engine::VideoPlayer* source);

    bool LoadingWasDone() const { return _loadingWasDone; }
    bool IsPlaying() const { return _isPlaying; }
    bool IsShowUI() const { return _isShowUI; }
    const std::shared_ptr<engine::Sprite>& Face() const { return _face; }

protected:
    void Awake() override;

private:
    void OnPlayResumeClicked();
    void OnShowUIClicked();
    void ShowFace(const std::shared_ptr<engine::Sprite>& sprite);
    void FadeUI(float to, float time);
    void TweenLayout(engine::Vector2 size, engine::Vector3 euler);

    engine::Ref<engine::CanvasGroup> _uiFadeGroup;
    engine::Ref<engine::Image> _buttonImage;
    engine::Ref<engine::RectTransform> _videoPlayerTransform;
    std::shared_ptr<engine::Sprite> _face;
    bool _loadingWasDone{false};
    bool _isPlaying{false};
    bool _isShowUI{false};
    engine::Connection _prepared;
    engine::Connection _ended;
    engine::rx::Subscription _toggled;
    engine::Connection _playClicks;
    engine::Connection _showClicks;
    engine::Connection _exitClicks;
    engine::rx::Subscription _autoHide;
};
