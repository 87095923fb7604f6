/*
 * Carries one screen's texts and image address; InitAssets makes the image record from the
 * address, and GetContentfulAssets returns it as a list.
 */
#pragma once

#include "model/content/ContentfulAsset.h"

#include <memory>
#include <string>
#include <vector>

// One introduction screen of a game or a task.
struct ContextScreenData {
    std::string Name;
    std::string Description;
    std::string ImageUrl;
    std::shared_ptr<ContentfulAsset> Image;

    void InitAssets()
    {
        // A second call replaces the record, but an empty URL leaves an existing one in place.
        if (!ImageUrl.empty())
            Image = std::make_shared<ContentfulAsset>(ImageUrl, true);
    }
    std::vector<std::shared_ptr<ContentfulAsset>> GetContentfulAssets() const
    {
        // Null before InitAssets or without a URL, hence the empty list.
        if (Image)
            return {Image};
        return {};
    }

    VOXLA_RECORD(ContextScreenData, VOXLA_FIELD(Name), VOXLA_FIELD(Description), VOXLA_FIELD(ImageUrl),
                 VOXLA_FIELD_F(Image, platform::json::NoJson))
};
