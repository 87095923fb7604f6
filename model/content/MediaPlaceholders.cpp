/*
 * Finds media by the exact URL text, with null for an unknown one; storing under a known URL
 * replaces the earlier item.
 */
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
    _map.insert_or_assign(assetUrl, std::move(placeHolder));
}

} // namespace model
