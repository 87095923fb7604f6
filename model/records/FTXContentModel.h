/*
 * Holds the texts, slides and splash image address of the first-time experience; the splash
 * image's asset record is obtained on request, with no separate initialisation pass.
 */
#pragma once

#include "model/content/ContentfulAsset.h"
#include "model/content/ContentfulBase.h"
#include "model/records/FtxContextScreenData.h"

#include <memory>
#include <string>
#include <vector>

// The company's first-time experience.
struct FTXContentModel : ContentfulBase {
    std::string Name;
    std::string WelcomeSplashImage;
    std::vector<std::shared_ptr<FtxContextScreenData>> ContextScreens;
    std::string AssetURLBase;

    std::shared_ptr<ContentfulAsset> WelcomeSplashImageData()
    {
        return ContentfulAsset::Lazy(_welcomeSplashImageData, WelcomeSplashImage, true);
    }

    // Starts null and is marked NoJson, so reading the JSON does not fill it; go through
    // WelcomeSplashImageData instead of using it directly.
    std::shared_ptr<ContentfulAsset> _welcomeSplashImageData;

    VOXLA_RECORD(FTXContentModel, VOXLA_BASE(ContentfulBase), VOXLA_FIELD(Name),
                 VOXLA_FIELD(WelcomeSplashImage), VOXLA_FIELD(ContextScreens), VOXLA_FIELD(AssetURLBase),
                 VOXLA_FIELD_F(_welcomeSplashImageData, platform::json::NoJson))
};
