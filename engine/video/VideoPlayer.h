#pragma once

#include "engine/Component.h"
#include "engine/Signal.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class RenderTexture;

enum class VideoSource { VideoClip, Url };

// A video's length, as a media probe would report it.
struct VideoClip {
    std::string name;
    double length{0};
};

// Simulated playback driven by the frame clock. Prepare completes in a later frame and raises
// prepared once, for a clip or a URL whose length is known; an unknown or unreadable source never
// prepares and raises nothing. A URL's length is a registered one (by path), else the probe's: a
// local file's MP4 movie header, or for http and https the remote probe's answer. Playback stops
// at the end and raises loopPointReached (the end) unless looping.
class VideoPlayer : public Component {
public:
    // Answers once, on the main loop, with the length of the video at the URL, or none.
    using RemoteProbe =
        std::function<void(const std::string& url, std::function<void(std::optional<double>)> done)>;

    // The length the probe reports for a path or URL (tests, and the app's media cache).
    static void RegisterMedia(const std::string& url, double lengthSeconds);
    // How http and https sources are measured under the current engine; without one they never
    // prepare.
    static void SetRemoteProbe(RemoteProbe probe);

    VideoSource source() const { return _source; }
    void SetSource(VideoSource s);
    const std::string& url() const { return _url; }
    void SetUrl(std::string u);
    const std::shared_ptr<VideoClip>& clip() const { return _clip; }
    void SetClip(std::shared_ptr<VideoClip> c);
    bool isLooping() const { return _looping; }
    void SetIsLooping(bool v) { _looping = v; }
    const std::shared_ptr<RenderTexture>& targetTexture() const { return _target; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { _target = std::move(t); }

    void Prepare();
    bool isPrepared() const { return _prepared; }
    void Play();
    void Pause();
    // Back to not prepared, time 0.
    void Stop();
    bool isPlaying() const { return _playing; }
    bool isPaused() const { return _prepared && !_playing; }
    // Reached the end (not looping) and not played or stopped since; a rewind keeps it.
    bool hasEnded() const { return _ended; }
    double time() const { return _time; }
    void SetTime(double t);
    double length() const { return _length; }
    void ReleaseRenderTarget() { ++_releaseCount; }
    int releaseCount() const { return _releaseCount; }

    Signal<VideoPlayer*>& prepareCompleted() { return _prepareCompleted; }
    Signal<VideoPlayer*>& loopPointReached() { return _loopPointReached; }

protected:
    void Update() override;

private:
    // The source's length once known; none while a remote answer is awaited or for a source
    // that has none.
    std::optional<double> ProbeLength(bool& waiting);

    VideoSource _source{VideoSource::VideoClip};
    std::string _url;
    std::shared_ptr<VideoClip> _clip;
    bool _looping{false};
    std::shared_ptr<RenderTexture> _target;
    bool _preparing{false};
    int64_t _prepareFrame{0};
    bool _prepared{false};
    bool _playing{false};
    bool _playWhenPrepared{false};
    bool _ended{false};
    double _time{0};
    double _length{0};
    int _releaseCount{0};
    // A remote probe's answer for the current preparation, told apart by its token.
    uint64_t _probeToken{0};
    bool _remoteAsked{false};
    bool _remoteAnswered{false};
    std::optional<double> _remoteLength;
    Signal<VideoPlayer*> _prepareCompleted;
    Signal<VideoPlayer*> _loopPointReached;
};

} // namespace engine
