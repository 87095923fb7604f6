#include "model/content/MediaPlaceholders.h"

#include "model/content/ContentfulAsset.h"

namespace model {

std::shared_ptr<ContentfulAsset> MediaPlaceholders::GetExisting(std::string_view assetUrl) const
{
    auto it = _map.find(assetUrl);
    return it == _map.end() ? nullptr : it->second;
}

void MediaPlaceholders::Set(const std::string& assetUrl, std::shared_ptr<ContentfulAsset> placeHolder)
{
    // The place after the last one entered: there when this URL is entered again, or next to
    // where it goes when it is new; any other place is looked up as always.
    auto hint = _last == _map.end() ? _map.end() : std::next(_last);
    _last = _map.insert_or_assign(hint, assetUrl, std::move(placeHolder));
}

} // namespace model
