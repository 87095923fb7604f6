#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>

namespace engine {

// Loads a clip from a local file ("file://" URL or plain path) in the background: done no earlier
// than the next frame, with the clip or an error text (missing file, not Ogg Vorbis or WAV).
// Tests register stub clips by path; a stub is served without touching the disk.
class AudioClipRequest {
public:
    static std::shared_ptr<AudioClipRequest> Get(const std::string& url);
    static void RegisterStub(const std::string& path, std::shared_ptr<AudioClip> clip);

    bool isDone() const { return _done; }
    const std::string& error() const { return _error; }
    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    const std::string& url() const { return _url; }

private:
    std::string _url;
    bool _done{false};
    std::string _error;
    std::shared_ptr<AudioClip> _clip;
};

} // namespace engine
