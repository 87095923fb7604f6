/*
 * Simulates playback by adding frame time to a position, without decoding any picture. Prepare
 * only marks the start; Update looks up the length in a later frame, and then playback can
 * advance. Changing the source in use goes through Stop, which drops all preparation state and
 * makes answers still on their way stale.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/video/Mp4Duration.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
// Kept as an extension of the current engine, so registered lengths and the remote probe are
// shared by its players.
struct MediaProbe {
    std::map<std::string, double> lengths;
    VideoPlayer::RemoteProbe remote;
};

bool IsRemote(const std::string& url)
{
    return url.starts_with("http://") || url.starts_with("https://");
}
} // namespace

void VideoPlayer::RegisterMedia(const std::string& url, double lengthSeconds)
{
    if (Engine* e = Engine::Current())
        e->Extension<MediaProbe>().lengths[url] = lengthSeconds;
}

void VideoPlayer::SetRemoteProbe(RemoteProbe probe)
{
    if (Engine* e = Engine::Current())
        e->Extension<MediaProbe>().remote = std::move(probe);
}

void VideoPlayer::SetSource(VideoSource s)
{
    _source = s;
    Stop();
}

void VideoPlayer::SetUrl(std::string u)
{
    _url = std::move(u);
    // A new URL matters to playback only while URLs are the source in use; otherwise it is just
    // stored.
    if (_source == VideoSource::Url)
        Stop();
}

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> c)
{
    _clip = std::move(c);
    if (_source == VideoSource::VideoClip)
        Stop();
}

std::optional<double> VideoPlayer::ProbeLength(bool& waiting)
{
    // Tells the two empty results apart: with waiting true Update asks again next frame, with
    // false it gives up.
    waiting = false;
    if (_source == VideoSource::VideoClip)
        return _clip ? std::optional<double>(_clip->length) : std::nullopt;
    Engine* e = Engine::Current();
    if (!e || _url.empty())
        return std::nullopt;
    auto& probe = e->Extension<MediaProbe>();
    const std::string path = _url.starts_with("file://") ? _url.substr(7) : _url;
    for (const std::string* key : {static_cast<const std::string*>(&_url), &path})
        if (auto it = probe.lengths.find(*key); it != probe.lengths.end())
            return it->second;
    if (!IsRemote(_url))
        return Mp4Duration::FromFile(path);
    // An answer without a length comes back with waiting still false, which ends the preparation.
    if (_remoteAnswered)
        return _remoteLength;
    waiting = true;
    // Asked once per preparation. Without a probe the player keeps waiting, so one set later is
    // still used.
    if (!_remoteAsked && probe.remote) {
        _remoteAsked = true;
        Ref<VideoPlayer> self(this);
        // The answer may arrive after the player is gone or has been stopped, so the callback
        // checks both the reference and this token. It only stores the result, which a later
        // Update picks up.
        const uint64_t token = _probeToken;
        probe.remote(_url, [self, token](std::optional<double> length) {
            VideoPlayer* player = self.Get();
            if (!player || player->_probeToken != token)
                return; // the source changed meanwhile
            player->_remoteAnswered = true;
            player->_remoteLength = length;
        });
    }
    return std::nullopt;
}

void VideoPlayer::Prepare()
{
    if (_prepared || _preparing)
        return;
    _preparing = true;
    _prepareFrame = Time::frameCount();
}

void VideoPlayer::Play()
{
    // Before preparation is done, only the wish to play is noted, and Update carries it out.
    _ended = false;
    if (_prepared) {
        _playing = true;
        return;
    }
    _playWhenPrepared = true;
    Prepare();
}

void VideoPlayer::Pause()
{
    _playing = false;
    _playWhenPrepared = false;
}

void VideoPlayer::Stop()
{
    _playing = _prepared = _preparing = _playWhenPrepared = _ended = false;
    _time = 0;
    // Callbacks holding the earlier token are ignored from here on.
    ++_probeToken;
    _remoteAsked = _remoteAnswered = false;
    _remoteLength.reset();
}

void VideoPlayer::SetTime(double t)
{
    // Until a preparation has stored a length the upper bound is 0, so the time stays 0.
    _time = std::clamp(t, 0.0, _length);
}

void VideoPlayer::Update()
{
    // Requiring a later frame lets callers connect to prepareCompleted after calling Prepare.
    if (_preparing && Time::frameCount() > _prepareFrame) {
        bool waiting = false;
        auto length = ProbeLength(waiting);
        if (!length) {
            // An unreadable source never prepares and raises nothing; a remote one waits.
            if (!waiting)
                _preparing = false;
            return;
        }
        _preparing = false;
        _prepared = true;
        _length = *length;
        if (_playWhenPrepared)
            _playing = true;
        // A listener may destroy the player, so no member is touched afterwards unless self still
        // holds.
        Ref<VideoPlayer> self(this);
        _prepareCompleted.Emit(this);
        if (!self)
            return;
    }
    if (!_playing)
        return;
    _time += Time::deltaTime();
    if (_time < _length)
        return;
    if (_looping) {
        // The overshoot is carried over: 10.25 in a 10 second video continues at 0.25.
        _time = _length > 0 ? _time - _length : 0;
    } else {
        _time = _length;
        _playing = false;
        _ended = true;
    }
    // Raised for a looping wrap as well as for the end, with the state already settled so that a
    // listener can call Play or Stop.
    _loopPointReached.Emit(this);
}

} // namespace engine
