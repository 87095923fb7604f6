/*
 * Describes a playable game on top of the common game fields: its rounds or questions, its
 * introduction screens and the addresses of its media. Reading the record fills the texts and
 * URLs, with the questions typed through ReadQuestions. InitAssets then turns the URLs into asset
 * records, and GetContentfulAssets gathers these with the ones of the base, the screens and the
 * questions. An asset field is therefore empty until the second step has run.
 */
#pragma once

#include "model/records/ContextScreenData.h"
#include "model/records/GameDataBase.h"
#include "model/records/QnA2DRolePlayGame.h"
#include "model/records/QnAFillInTheBlank.h"
#include "model/records/QnAListening.h"
#include "model/records/QnAMatching.h"
#include "model/records/QnAMultipleChoiceB.h"
#include "model/records/QnAMultipleChoiceImage.h"
#include "model/records/QnAMultipleChoiceText.h"
#include "model/records/QnARanking.h"
#include "model/records/QnASelectAll.h"
#include "model/records/QnASortBubble.h"
#include "model/records/QnASortSwipe.h"
#include "model/records/QnASorting.h"
#include "model/records/QuestionAndAnswerData.h"
#include "model/records/RoundData.h"
#include "platform/dialogue/Project.h"

#include <memory>
#include <string>
#include <vector>

// One playable game with its question records and media.
struct GameData : GameDataBase {
    // A matching game is played from these; ReadQuestions adds no questions for it.
    std::vector<std::shared_ptr<RoundData>> Rounds;
    // Typed by the game's kind when read; empty for kinds without question records.
    std::vector<std::shared_ptr<QuestionAndAnswerData>> QuestionsAnswers;
    // Each media URL below has an asset field of the same name without "Url". Changing a URL later
    // does not touch its record until InitAssets runs again, and clearing the URL does not remove
    // the record even then.
    std::string BackgroundImageUrl;
    std::string XmlChatmapperUrl;
    // Separate from the base's single Skill, whose gradient image GameDataBase::InitAssets makes.
    std::vector<std::shared_ptr<SkillData>> Skills;
    std::string AvatarUrl;
    std::string IconUrl;
    // Entries may be null; both asset methods check each one.
    std::vector<std::shared_ptr<ContextScreenData>> ContextScreens;
    std::string XmlAnimationUrl;
    std::string AudioArchiveUrl;
    std::string RoleplayBackgroundImageUrl;
    std::string RoleplayBackgroundImageSmallUrl;
    std::string RoleplayForegroundImageUrl;
    std::string RoleplayBgmUrl;
    std::string SeasonScreenImageUrl;
    std::string SeasonScreenTitle;
    std::string StoryDescription;

    // The asset records are null until InitAssets meets a non-empty URL. They are marked NoJson,
    // so a game freshly read from JSON has none and InitAssets must follow.
    std::shared_ptr<ContentfulAsset> BackgroundImage;
    std::shared_ptr<ContentfulAsset> XmlChatmapper;
    std::shared_ptr<ContentfulAsset> Avatar;
    std::shared_ptr<ContentfulAsset> Icon;
    std::shared_ptr<ContentfulAsset> XmlAnimation;
    std::shared_ptr<ContentfulAsset> AudioArchive;
    std::shared_ptr<ContentfulAsset> RoleplayBackgroundImage;
    std::shared_ptr<ContentfulAsset> RoleplayBackgroundImageSmall;
    std::shared_ptr<ContentfulAsset> RoleplayForegroundImage;
    std::shared_ptr<ContentfulAsset> RoleplayBgm;
    std::shared_ptr<ContentfulAsset> SeasonScreenImage;

    // The parsed conversation project, filled by the role-play side; never kept.
    std::shared_ptr<const dialogue::Project> ChatMapperSims;

    // Calls the base version first and then works from the URLs, so it belongs after the read.
    // Running it again makes new records, and holders of the old ones keep those.
    void InitAssets() override;
    // Before InitAssets this finds none of the game's own URL-based records.
    std::vector<std::shared_ptr<ContentfulAsset>> GetContentfulAssets() const override;

    // Reads "questionsAnswers" as the record class of the kind that GameTemplateType names.
    static platform::Status ReadQuestions(GameData& game, const nlohmann::json& value);

    // The questions are held by base pointer, so their entry names the concrete classes the list
    // may contain. A new kind with questions needs its class here and a case in ReadQuestions. A
    // new data field has to be added as well to be part of the record; ChatMapperSims is not
    // listed, so a game that was read back needs it filled again.
    VOXLA_RECORD(GameData, VOXLA_BASE(GameDataBase), VOXLA_FIELD(Rounds),
                 VOXLA_POLY_READ_WITH(QuestionsAnswers, 0, &GameData::ReadQuestions, QnAMultipleChoiceText,
                                      QnAMultipleChoiceImage, QnAMultipleChoiceB, QnASelectAll, QnASortBubble,
                                      QnASortSwipe, QnAMatching, QnARanking, QnAFillInTheBlank, QnAListening,
                                      QnA2DRolePlayGame, QnASorting),
                 VOXLA_FIELD(BackgroundImageUrl), VOXLA_FIELD(XmlChatmapperUrl), VOXLA_FIELD(Skills),
                 VOXLA_FIELD(AvatarUrl), VOXLA_FIELD(IconUrl), VOXLA_FIELD(ContextScreens),
                 VOXLA_FIELD(XmlAnimationUrl), VOXLA_FIELD(AudioArchiveUrl),
                 VOXLA_FIELD(RoleplayBackgroundImageUrl), VOXLA_FIELD(RoleplayBackgroundImageSmallUrl),
                 VOXLA_FIELD(RoleplayForegroundImageUrl), VOXLA_FIELD(RoleplayBgmUrl),
                 VOXLA_FIELD(SeasonScreenImageUrl), VOXLA_FIELD(SeasonScreenTitle),
                 VOXLA_FIELD(StoryDescription), VOXLA_FIELD_F(BackgroundImage, platform::json::NoJson),
                 VOXLA_FIELD_F(XmlChatmapper, platform::json::NoJson),
                 VOXLA_FIELD_F(Avatar, platform::json::NoJson), VOXLA_FIELD_F(Icon, platform::json::NoJson),
                 VOXLA_FIELD_F(XmlAnimation, platform::json::NoJson),
                 VOXLA_FIELD_F(AudioArchive, platform::json::NoJson),
                 VOXLA_FIELD_F(RoleplayBackgroundImage, platform::json::NoJson),
                 VOXLA_FIELD_F(RoleplayBackgroundImageSmall, platform::json::NoJson),
                 VOXLA_FIELD_F(RoleplayForegroundImage, platform::json::NoJson),
                 VOXLA_FIELD_F(RoleplayBgm, platform::json::NoJson),
                 VOXLA_FIELD_F(SeasonScreenImage, platform::json::NoJson))
};
