#include "engine/video/VideoPlayer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {
struct MediaProbe {
    std::map<std::string, double> lengths;
};
} // namespace

void VideoPlayer::RegisterMedia(const std::string& url, double lengthSeconds)
{
    if (Engine* e = Engine::Current())
        e->Extension<MediaProbe>().lengths[url] = lengthSeconds;
}

void VideoPlayer::SetSource(VideoSource s)
{
    _source = s;
    Stop();
}

void VideoPlayer::SetUrl(std::string u)
{
    _url = std::move(u);
    if (_source == VideoSource::Url)
        Stop();
}

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> c)
{
    _clip = std::move(c);
    if (_source == VideoSource::VideoClip)
        Stop();
}

double VideoPlayer::ProbeLength(bool& known) const
{
    known = false;
    if (_source == VideoSource::VideoClip) {
        known = _clip != nullptr;
        return _clip ? _clip->length : 0;
    }
    Engine* e = Engine::Current();
    if (!e || _url.empty())
        return 0;
    auto& lengths = e->Extension<MediaProbe>().lengths;
    std::string key = _url.starts_with("file://") ? _url.substr(7) : _url;
    auto it = lengths.find(_url);
    if (it == lengths.end())
        it = lengths.find(key);
    if (it == lengths.end())
        return 0;
    known = true;
    return it->second;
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
    _playing = _prepared = _preparing = _playWhenPrepared = false;
    _time = 0;
}

void VideoPlayer::SetTime(double t)
{
    _time = std::clamp(t, 0.0, _length);
}

void VideoPlayer::Update()
{
    if (_preparing && Time::frameCount() > _prepareFrame) {
        bool known = false;
        double length = ProbeLength(known);
        if (!known)
            return; // never prepares: nothing is raised
        _preparing = false;
        _prepared = true;
        _length = length;
        if (_playWhenPrepared)
            _playing = true;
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
        _time = _length > 0 ? _time - _length : 0;
    } else {
        _time = _length;
        _playing = false;
    }
    _loopPointReached.Emit(this);
}

} // namespace engine
