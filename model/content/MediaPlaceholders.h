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
    MediaPlaceholders() = default;
    MediaPlaceholders(const MediaPlaceholders&) = delete;
    MediaPlaceholders& operator=(const MediaPlaceholders&) = delete;

    std::shared_ptr<ContentfulAsset> GetExisting(std::string_view assetUrl) const;
    // Media entered in URL order (a module's) each find their place at once, after the last one.
    void Set(const std::string& assetUrl, std::shared_ptr<ContentfulAsset> placeHolder);
    void Clear()
    {
        _map.clear();
        _last = _map.end();
    }
    size_t size() const { return _map.size(); }

private:
    using Map = std::map<std::string, std::shared_ptr<ContentfulAsset>, std::less<>>;
    Map _map;
    Map::iterator _last{_map.end()}; // the last one entered; nothing erases but Clear
};

} // namespace model
