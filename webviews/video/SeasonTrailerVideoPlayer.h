#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/rx/Subscription.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class VideoPlayer;
} // namespace engine
struct TrainingModuleData;

// The SeasonTrailer panel: plays the current module's cached trailer, tells the backend whether
// it was played, and shows the call-to-action a few frames after the end. Without a cached
// trailer it opens the Training panel at once.
class SeasonTrailerVideoPlayer : public engine::Component {
public:
    static constexpr int kCallToActionDelayFrames = 5;

    engine::Ref<engine::VideoPlayer> _videoPlayer;
    engine::Ref<engine::GameObject> _callToAction;
    engine::Ref<engine::Image> _endingImage;
    engine::Ref<engine::Text> _endingDescription;
    engine::Ref<engine::Button> _exitButton;

    void PlayVideo(const std::string& url);
    void ExitVideoPlayer();
    void ShowCallToAction();

    bool IsPlaying() const { return _isPlaying; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnVideoPlayerPrepareComplete();
    void VideoPlayLoopPointReached();
    void SendModuleProcess(int64_t moduleId, bool playedTrailer);

    bool _isPlaying{false};
    // The frame the end was reached in, while the call-to-action waits.
    int64_t _endFrame{-1};
    std::shared_ptr<TrainingModuleData> _module;
    engine::Connection _prepared;
    engine::Connection _ended;
    engine::rx::Subscription _exitClicks;
};
