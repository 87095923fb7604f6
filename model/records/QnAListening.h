/*
 * Holds a question about a spoken clip, with the clip, a picture of the speaker, the right
 * response and other response texts. The record brings the two URLs, and InitAssets makes the
 * assets that the getters return, so it must run before them.
 */
#pragma once

#include "model/records/QuestionAndAnswerData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A listening question: a spoken clip, its speaker and the answers.
struct QnAListening : QuestionAndAnswerData {
    std::string ShortQuestion;
    std::shared_ptr<ResponseData> CorrectResponse;
    std::vector<std::string> Responses;
    std::string Context;
    std::string ContextAudioUrl;
    std::string ContextAvatarUrl;
    std::shared_ptr<ContentfulAsset> ContextAudio;
    std::shared_ptr<ContentfulAsset> ContextAvatar;

    void InitAssets() override
    {
        InitOne(CorrectResponse);
        // Clip and avatar are made independently: if one has no asset, the other is still set. A
        // getter returns null for an asset that was never made.
        if (auto made = ContentfulAsset::Make(ContextAudioUrl, true))
            ContextAudio = made;
        if (auto made = ContentfulAsset::Make(ContextAvatarUrl, false))
            ContextAvatar = made;
    }
    std::shared_ptr<ContentfulAsset> GetContextAudio() const override { return ContextAudio; }
    std::shared_ptr<ContentfulAsset> GetContextAvatar() const override { return ContextAvatar; }

    VOXLA_RECORD(QnAListening, VOXLA_BASE(QuestionAndAnswerData), VOXLA_FIELD(ShortQuestion),
                 VOXLA_FIELD(CorrectResponse), VOXLA_FIELD(Responses), VOXLA_FIELD(Context),
                 VOXLA_FIELD(ContextAudioUrl), VOXLA_FIELD(ContextAvatarUrl),
                 VOXLA_FIELD_F(ContextAudio, platform::json::NoJson),
                 VOXLA_FIELD_F(ContextAvatar, platform::json::NoJson))

private:
    // A null response is skipped, so a question without one still gets its clip and avatar.
    static void InitOne(const std::shared_ptr<ResponseData>& response)
    {
        if (response)
            response->InitAssets();
    }
};
