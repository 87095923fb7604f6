/*
 * Static helpers that fill a caller's map in place, either collecting records in a list per URL or
 * keeping one value per key.
 */
#pragma once

#include "model/content/ContentfulAsset.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Groups media records by URL, so that one download serves every record of a URL.
class DictionaryExtensions {
public:
    using AssetsByUrl = std::map<std::string, std::vector<std::shared_ptr<ContentfulAsset>>, std::less<>>;

    // Null records are skipped. The first record of a URL creates its list, and a record added
    // twice is listed twice.
    static void AddContentfulAsset(AssetsByUrl& map, const std::shared_ptr<ContentfulAsset>& asset)
    {
        if (asset)
            map[asset->url].push_back(asset);
    }

    // A null list counts as empty.
    static void AddContentfulAssets(AssetsByUrl& map,
                                    const std::vector<std::shared_ptr<ContentfulAsset>>* list)
    {
        if (!list)
            return;
        for (auto& asset : *list)
            AddContentfulAsset(map, asset);
    }

    // The first value of a key wins; later ones are ignored.
    template <class Map, class Key, class Value>
    static void AddUniqueElement(Map& map, const Key& key, const Value& value)
    {
        if (map.find(key) == map.end())
            map.emplace(key, value);
    }
};
