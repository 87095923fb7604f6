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

void MediaPlaceholders::SetAll(Entries& entries)
{
    // Both are in URL order: one walk through the map finds every place.
    auto at = entries.empty() ? _map.end() : _map.lower_bound(entries.begin()->first);
    for (auto entry = entries.begin(); entry != entries.end();) {
        while (at != _map.end() && at->first < entry->first)
            ++at;
        if (at != _map.end() && at->first == entry->first) {
            std::swap(at->second, entry->second);
            _last = at;
            ++entry;
            continue;
        }
        auto next = std::next(entry);
        _last = _map.insert(at, entries.extract(entry));
        entry = next;
    }
}

} // namespace model
