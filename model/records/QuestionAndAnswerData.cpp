/*
 * Flattens a question's media into one list for loading. The getters are virtual, so a derived
 * record decides what is collected by overriding them.
 */
#include "model/records/QuestionAndAnswerData.h"

AssetList QuestionAndAnswerData::GetContentfulAssets() const
{
    AssetList assets;
    for (auto& response : GetResponses()) {
        // Null entries are allowed among the responses and add nothing.
        if (!response)
            continue;
        for (auto& asset : response->GetContentfulAssets())
            assets.push_back(asset);
    }
    for (auto asset : {GetContextImage(), GetContextAudio(), GetContextAvatar(), GetQuestionBannerImage(),
                       getResponseBannerImage()}) {
        if (asset)
            assets.push_back(asset);
    }
    return assets;
}
