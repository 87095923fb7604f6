#pragma once

#include "model/content/ContentfulBase.h"
#include "model/records/ResponseData.h"

#include <memory>
#include <string>
#include <vector>

using AssetList = std::vector<std::shared_ptr<ContentfulAsset>>;

// Base of the question records of every game kind.
struct QuestionAndAnswerData : ContentfulBase {
    std::string Question;

    // Builds the media items from the URL members; the base has none.
    virtual void InitAssets() {}
    // The responses whose media belong to the question; empty for none.
    virtual ResponseList GetResponses() const { return {}; }
    virtual std::shared_ptr<ContentfulAsset> GetContextImage() const { return nullptr; }
    virtual std::shared_ptr<ContentfulAsset> GetContextAudio() const { return nullptr; }
    virtual std::shared_ptr<ContentfulAsset> GetContextAvatar() const { return nullptr; }
    virtual std::shared_ptr<ContentfulAsset> GetQuestionBannerImage() const { return nullptr; }
    virtual std::shared_ptr<ContentfulAsset> getResponseBannerImage() const { return nullptr; }

    // What the module loader fetches for the question: each response's pictures, then the
    // question's own media, present items only.
    AssetList GetContentfulAssets() const;

    VOXLA_RECORD(QuestionAndAnswerData, VOXLA_BASE(ContentfulBase), VOXLA_FIELD(Question))

protected:
    static void InitAll(const ResponseList& responses)
    {
        for (auto& response : responses) {
            if (response)
                response->InitAssets();
        }
    }
};
