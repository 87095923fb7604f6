/*
 * Reads a game's questions as the record class that fits its kind, then makes and lists the media
 * records of the game. The template text has to be filled before the questions are read, and the
 * URLs before InitAssets runs. GetContentfulAssets only collects records that exist by then, so it
 * comes last. Screens and questions take part in both asset passes, and null entries among them
 * are skipped.
 */
#include "model/records/GameData.h"

#include "platform/json/JsonRecord.h"

namespace {

// Reads into a list of the concrete class first and copies the pointers to the base-class list
// only on success, so a failed read leaves the game's earlier questions untouched.
template <class Record> platform::Status ReadAs(GameData& game, const nlohmann::json& value)
{
    std::vector<std::shared_ptr<Record>> typed;
    // The field name goes in front of the reader's error so that the message shows which part of
    // the game failed.
    if (auto status = platform::json::JsonRecord::ReadValue(value, typed); !status)
        return platform::Status::Fail("questionsAnswers" + status.error());
    game.QuestionsAnswers.assign(typed.begin(), typed.end());
    return platform::Status::Ok();
}

void AddIf(std::vector<std::shared_ptr<ContentfulAsset>>& assets,
           const std::shared_ptr<ContentfulAsset>& asset)
{
    if (asset)
        assets.push_back(asset);
}

// An empty URL leaves the field as it is, so an earlier record survives; any other URL replaces
// the record with a new one, even if the URL is unchanged.
void MakeIf(std::shared_ptr<ContentfulAsset>& field, const std::string& url, bool needConvertToJpg)
{
    if (!url.empty())
        field = std::make_shared<ContentfulAsset>(url, needConvertToJpg);
}

} // namespace

platform::Status GameData::ReadQuestions(GameData& game, const nlohmann::json& value)
{
    GameTypeDefine kind{GameTypeDefine::None};
    // Works from the template text, not from GameType, which only SetGameType fills. A text that
    // names no kind is no error: the questions are left alone and the rest of the game can still
    // load.
    if (!GameTypeDefineParser::TryParse(game.GameTemplateType, kind))
        return platform::Status::Ok();
    switch (kind) {
    case GameTypeDefine::MultipleChoiceText:
        return ReadAs<QnAMultipleChoiceText>(game, value);
    case GameTypeDefine::MultipleChoiceImage:
        return ReadAs<QnAMultipleChoiceImage>(game, value);
    case GameTypeDefine::MultipleChoiceB:
        return ReadAs<QnAMultipleChoiceB>(game, value);
    case GameTypeDefine::SelectAll:
        return ReadAs<QnASelectAll>(game, value);
    case GameTypeDefine::SortingBubles:
        return ReadAs<QnASortBubble>(game, value);
    case GameTypeDefine::SortingSwipe:
        return ReadAs<QnASortSwipe>(game, value);
    // Both ranking kinds share one record class, so a question does not tell which of the two it
    // belongs to.
    case GameTypeDefine::RankingA:
    case GameTypeDefine::RankingB:
        return ReadAs<QnARanking>(game, value);
    case GameTypeDefine::FillInTheBlank:
        return ReadAs<QnAFillInTheBlank>(game, value);
    case GameTypeDefine::Listening:
        return ReadAs<QnAListening>(game, value);
    case GameTypeDefine::Game2DRolePlay:
        return ReadAs<QnA2DRolePlayGame>(game, value);
    default:
        // Matching plays from its rounds; the role-plays and unknown kinds have no questions here.
        return platform::Status::Ok();
    }
}

void GameData::InitAssets()
{
    GameDataBase::InitAssets();
    MakeIf(XmlChatmapper, XmlChatmapperUrl, true);
    // Avatar and Icon are the two fields made here with needConvertToJpg false.
    MakeIf(Avatar, AvatarUrl, false);
    MakeIf(Icon, IconUrl, false);
    MakeIf(BackgroundImage, BackgroundImageUrl, true);
    MakeIf(XmlAnimation, XmlAnimationUrl, true);
    for (auto& screen : ContextScreens) {
        if (screen)
            screen->InitAssets();
    }
    MakeIf(AudioArchive, AudioArchiveUrl, true);
    MakeIf(RoleplayBackgroundImage, RoleplayBackgroundImageUrl, true);
    MakeIf(RoleplayBackgroundImageSmall, RoleplayBackgroundImageSmallUrl, true);
    MakeIf(RoleplayForegroundImage, RoleplayForegroundImageUrl, true);
    MakeIf(RoleplayBgm, RoleplayBgmUrl, true);
    MakeIf(SeasonScreenImage, SeasonScreenImageUrl, true);
    for (auto& question : QuestionsAnswers) {
        if (question)
            question->InitAssets();
    }
}

// Base assets come first and question assets last. The list shares its records with the game, so a
// change to a record shows in both, and duplicates are not removed.
std::vector<std::shared_ptr<ContentfulAsset>> GameData::GetContentfulAssets() const
{
    auto assets = GameDataBase::GetContentfulAssets();
    AddIf(assets, XmlChatmapper);
    AddIf(assets, Avatar);
    AddIf(assets, Icon);
    AddIf(assets, BackgroundImage);
    AddIf(assets, XmlAnimation);
    for (auto& screen : ContextScreens) {
        if (screen)
            AddIf(assets, screen->Image);
    }
    AddIf(assets, AudioArchive);
    AddIf(assets, RoleplayBackgroundImage);
    AddIf(assets, RoleplayBackgroundImageSmall);
    AddIf(assets, RoleplayForegroundImage);
    AddIf(assets, RoleplayBgm);
    AddIf(assets, SeasonScreenImage);
    for (auto& question : QuestionsAnswers) {
        if (!question)
            continue;
        // Taken over without a null check, unlike the fields above, so a question's own list has
        // to leave out missing assets.
        for (auto& asset : question->GetContentfulAssets())
            assets.push_back(asset);
    }
    return assets;
}
