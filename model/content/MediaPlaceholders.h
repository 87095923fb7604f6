#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

class ContentfulAsset;

namespace model {

// The media fetched in this signed-in session, by URL, so that every downloader of the session's
// models sees whether a medium came already. The session's models share one; a new core model
// starts it empty, and a sign-out or a data-version change empties it. Main loop only.
class MediaPlaceholders {
public:
    using Entries = std::map<std::string, std::shared_ptr<ContentfulAsset>, std::less<>>;

    MediaPlaceholders() = default;
    MediaPlaceholders(const MediaPlaceholders&) = delete;
    MediaPlaceholders& operator=(const MediaPlaceholders&) = delete;

    std::shared_ptr<ContentfulAsset> GetExisting(std::string_view assetUrl) const;
    // Media entered in URL order (a module's) each find their place at once, after the last one.
    void Set(const std::string& assetUrl, std::shared_ptr<ContentfulAsset> placeHolder);
    // Enters every entry as Set would. New URLs take their nodes over, so that a module's media
    // (built on a worker) are entered without an allocation; what stays in `entries` are the
    // records those already entered had, for the caller to free where nobody waits.
    void SetAll(Entries& entries);
    void Clear()
    {
        _map.clear();
        _last = _map.end();
    }
    size_t size() const { return _map.size(); }

private:
    using Map = Entries;
    Map _map;
    Map::iterator _last{_map.end()}; // the last one entered; nothing erases but Clear
};

} // namespace model
