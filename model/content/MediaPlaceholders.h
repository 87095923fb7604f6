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
    std::shared_ptr<ContentfulAsset> GetExisting(std::string_view assetUrl) const;
    void Set(const std::string& assetUrl, std::shared_ptr<ContentfulAsset> placeHolder);
    void Clear() { _map.clear(); }
    size_t size() const { return _map.size(); }

private:
    std::map<std::string, std::shared_ptr<ContentfulAsset>, std::less<>> _map;
};

} // namespace model
