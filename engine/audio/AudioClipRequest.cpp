/*
 * Gives the caller a request at once and fills it in later through a task posted to the current
 * engine. Get strips the scheme from the URL, takes a registered stub if the path has one, and
 * otherwise reads and decodes the file before it returns. Stubs live in an engine extension, so
 * they are found only while the engine they were registered with is current.
 */
#include "engine/audio/AudioClipRequest.h"

#include "engine/Engine.h"

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace engine {

namespace {
struct AudioStubs {
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
};

std::string PathOf(const std::string& url)
{
    constexpr std::string_view kScheme = "file://";
    return url.starts_with(kScheme) ? url.substr(kScheme.size()) : url;
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searched after the folders are cut off, so a dot in a folder name does no harm:
    // "v1.2/theme.ogg" gives "theme".
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
} // namespace

void AudioClipRequest::RegisterStub(const std::string& path, std::shared_ptr<AudioClip> clip)
{
    if (Engine* e = Engine::Current())
        e->Extension<AudioStubs>().clips[path] = std::move(clip);
}

std::shared_ptr<AudioClipRequest> AudioClipRequest::Get(const std::string& url)
{
    auto request = std::make_shared<AudioClipRequest>();
    request->_url = url;
    Engine* e = Engine::Current();
    // With no engine there is nothing to post to, so the request is returned already done.
    if (!e) {
        request->_error = "no engine runs";
        request->_done = true;
        return request;
    }
    std::string path = PathOf(url);
    // Read at once (local files are small); report in the next frame, as a real load would.
    std::shared_ptr<AudioClip> clip;
    std::string error;
    auto& stubs = e->Extension<AudioStubs>().clips;
    if (auto it = stubs.find(path); it != stubs.end()) {
        clip = it->second;
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "Cannot read audio file: " + path;
        } else {
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            clip = AudioClip::Decode(BaseName(path), bytes, &error);
            if (!clip)
                error = "Cannot decode audio file " + path + ": " + error;
        }
    }
    // The task holds the request weakly: if the caller drops it before the task runs, the result
    // is discarded.
    std::weak_ptr<AudioClipRequest> weak = request;
    e->Post([weak, clip, error] {
        if (auto r = weak.lock()) {
            r->_clip = clip;
            r->_error = error;
            r->_done = true;
        }
    });
    return request;
}

} // namespace engine
