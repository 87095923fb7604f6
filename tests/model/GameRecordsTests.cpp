/*
 * Checks how content records are read from JSON, given their type, turned into asset lists and
 * carried through the cache serializer. For a game the order is: read the record, let SetGameType
 * derive the kind from the template text, then let InitAssets build the assets. The fixture games
 * feed both the typing test and the round trip, while the other tests build their records by hand
 * or from inline JSON. Tests that read or write preferences create a TestDevice first.
 */
#include "engine/Debug.h"
#include "model/records/CombinedTrainingModuleModel.h"
#include "model/records/GameData.h"
#include "model/records/ProgramData.h"
#include "model/records/TrainingSessionData.h"
#include "platform/files/File.h"
#include "platform/json/JsonRecord.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/serialize/ObjectGraphSerializer.h"
#include "platform/testing/TestDevice.h"

#include <gtest/gtest.h>
#include <typeindex>

using platform::json::JsonRecord;

namespace {

std::vector<std::shared_ptr<GameData>> ReadGamesFixture()
{
    auto text = platform::File::ReadAllText(VOXLA_FIXTURES_DIR "/records/games_by_kind.json");
    // gtest's ASSERT macros return without a value, so a helper that returns one has to use
    // EXPECT.
    EXPECT_TRUE(text);
    std::vector<std::shared_ptr<GameData>> games;
    auto status = JsonRecord::ReadValue(nlohmann::json::parse(*text), games);
    EXPECT_TRUE(status) << status.error();
    // Reading and typing are separate steps: the tests compare GameType, so SetGameType has to run
    // on each game once its template text is there.
    for (auto& game : games)
        game->SetGameType();
    return games;
}

// A miss is recorded as a test failure but still returns a default game, so the caller can
// dereference the result. Check the size of its lists before indexing them.
std::shared_ptr<GameData> Find(const std::vector<std::shared_ptr<GameData>>& games, std::string_view id)
{
    for (auto& game : games) {
        if (game->ContentfulId == id)
            return game;
    }
    ADD_FAILURE() << "no game " << id;
    return std::make_shared<GameData>();
}

// Keeps the order of the assets, so comparing the result checks sequence as well as content.
std::vector<std::string> Urls(const std::vector<std::shared_ptr<ContentfulAsset>>& assets)
{
    std::vector<std::string> urls;
    for (auto& asset : assets)
        urls.push_back(asset->url);
    return urls;
}

} // namespace

TEST(GameData, EachKindBindsItsOwnQuestionRecords)
{
    auto games = ReadGamesFixture();
    // RankingA and RankingB share one record type, so the record alone does not tell the kind;
    // both columns are needed.
    struct Case {
        const char* game;
        GameTypeDefine kind;
        std::type_index record;
    } cases[] = {
        {"g-mc", GameTypeDefine::MultipleChoiceText, typeid(QnAMultipleChoiceText)},
        {"g-photo", GameTypeDefine::MultipleChoiceImage, typeid(QnAMultipleChoiceImage)},
        {"g-tile", GameTypeDefine::MultipleChoiceB, typeid(QnAMultipleChoiceB)},
        {"g-all", GameTypeDefine::SelectAll, typeid(QnASelectAll)},
        {"g-bubble", GameTypeDefine::SortingBubles, typeid(QnASortBubble)},
        {"g-swipe", GameTypeDefine::SortingSwipe, typeid(QnASortSwipe)},
        {"g-rank-a", GameTypeDefine::RankingA, typeid(QnARanking)},
        {"g-rank-b", GameTypeDefine::RankingB, typeid(QnARanking)},
        {"g-blank", GameTypeDefine::FillInTheBlank, typeid(QnAFillInTheBlank)},
        {"g-listen", GameTypeDefine::Listening, typeid(QnAListening)},
        {"g-2d", GameTypeDefine::Game2DRolePlay, typeid(QnA2DRolePlayGame)},
    };
    for (auto& c : cases) {
        auto game = Find(games, c.game);
        EXPECT_EQ(game->GameType, c.kind) << c.game;
        ASSERT_EQ(game->QuestionsAnswers.size(), 1u) << c.game;
        // typeid must see the object through a reference to report its derived type. Applied to
        // the pointer, it would give the declared type and the cases could not be told apart.
        auto& question = *game->QuestionsAnswers[0];
        EXPECT_EQ(std::type_index{typeid(question)}, c.record) << c.game;
        EXPECT_FALSE(question.ContentfulId.empty()) << c.game;
    }

    // Matching keeps its pairs in rounds and leaves QuestionsAnswers empty, so a pair is looked up
    // by id within its round.
    auto matching = Find(games, "g-match");
    EXPECT_EQ(matching->GameType, GameTypeDefine::Matching);
    EXPECT_TRUE(matching->QuestionsAnswers.empty());
    ASSERT_EQ(matching->Rounds.size(), 1u);
    auto pair = std::dynamic_pointer_cast<QnAMatching>(matching->Rounds[0]->FindQuestionAndAnswerData("p1"));
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->Response->Answer, "feature");
    EXPECT_EQ(pair->QuestionNumber, 1);

    auto sim = Find(games, "g-sim");
    EXPECT_TRUE(sim->IsSimulation3D());
    EXPECT_TRUE(sim->QuestionsAnswers.empty());

    // Keys in any case, numbers as text.
    auto mc = Find(games, "g-mc");
    EXPECT_EQ(mc->DatabaseId, 101);
    EXPECT_EQ(mc->TrainingSessionSortOrder, 3);
    EXPECT_EQ(mc->HowToPlay.size(), 3u);
    ASSERT_TRUE(mc->Skill);
    EXPECT_EQ(mc->Skill->ContentfulId, "sk-7");
    auto text = std::dynamic_pointer_cast<QnAMultipleChoiceText>(mc->QuestionsAnswers[0]);
    EXPECT_EQ(text->CorrectResponse->Feedback, "because");
    EXPECT_EQ(text->Responses, (std::vector<std::string>{"B", "C", "D"}));
}

TEST(GameData, SetGameTypeParsesNamesAndDigits)
{
    // Names match in any letter case and with blanks around them, but only in the enum's own
    // spelling, so "SortingBubles" is 4 and "SortingBubbles" is unknown. Digits are taken as they
    // are, without a check that the kind exists: "40" gives 40 and "-1" gives -1, both without a
    // warning. Unknown or blank text gives -1 with a warning, as does "99999999999", which does
    // not fit in 32 bits.
    struct Case {
        const char* text;
        int32_t kind;
        bool warns;
    } cases[] = {
        {"MultipleChoiceText", 0, false},
        {"multiplechoicetext", 0, false},
        {"MULTIPLECHOICETEXT", 0, false},
        {"  MultipleChoiceText\t", 0, false},
        {"SortingBubles", 4, false},
        {"SortingBubbles", -1, true},
        {"", -1, true},
        {"   ", -1, true},
        {"12", 12, false},
        {"+3", 3, false},
        {"40", 40, false},
        {"-1", -1, false},
        {"Simulation3D", 11, false},
        {"Quiz", -1, true},
        {"99999999999", -1, true},
    };
    for (auto& c : cases) {
        engine::LogCapture log;
        GameData game;
        // Starts from a valid kind, so a failed parse has to overwrite it with -1; leaving the old
        // value in place would fail the test.
        game.GameType = GameTypeDefine::Matching;
        game.GameTemplateType = c.text;
        EXPECT_EQ(static_cast<int32_t>(game.SetGameType()), c.kind) << '"' << c.text << '"';
        EXPECT_EQ(static_cast<int32_t>(game.GameType), c.kind) << '"' << c.text << '"';
        EXPECT_EQ(log.Contains(engine::LogType::Warning, "The game game.GameType is not correct:"), c.warns)
            << '"' << c.text << '"';
    }
}

TEST(GameData, AssetsInTheirFixedOrderWithoutGaps)
{
    GameData game;
    game.ShortDescriptionImageUrl = "//i/short.png";
    game.Skill = std::make_shared<SkillData>();
    game.Skill->GradientImageUrl = "//i/grad.png";
    game.XmlChatmapperUrl = "//f/chat.xml";
    game.AvatarUrl = "//i/avatar.png";
    game.IconUrl = "//i/icon.jpg";
    game.BackgroundImageUrl = "//i/bg.png";
    game.XmlAnimationUrl = "//f/anim.xml";
    auto withImage = std::make_shared<ContextScreenData>();
    withImage->ImageUrl = "//i/ctx.png";
    // The first screen has no image address. It must leave no empty slot in the asset list, and
    // its Image stays null.
    game.ContextScreens = {std::make_shared<ContextScreenData>(), withImage};
    game.AudioArchiveUrl = "//f/audio.zip";
    game.RoleplayBgmUrl = "//f/bgm.ogg";
    game.SeasonScreenImageUrl = "//i/season.png";
    // A question adds the image of its correct response before its context image, after the game's
    // own assets.
    auto question = std::make_shared<QnAMultipleChoiceText>();
    question->CorrectResponse = std::make_shared<ResponseData>();
    question->CorrectResponse->ImageUrl = "//i/answer.png";
    question->ContextImageUrl = "//i/qctx.png";
    game.QuestionsAnswers = {question};

    game.InitAssets();
    // The order is set by InitAssets, not by the assignments above. Most PNG images gain
    // "?fm=jpg&q=50", the JPG icon gains only "?q=50", and the avatar keeps its plain address, as
    // do the XML, audio and archive files. A new asset kind needs its place in this list.
    EXPECT_EQ(Urls(game.GetContentfulAssets()),
              (std::vector<std::string>{"//i/short.png?fm=jpg&q=50", "//i/grad.png?fm=jpg&q=50",
                                        "//f/chat.xml", "//i/avatar.png", "//i/icon.jpg?q=50",
                                        "//i/bg.png?fm=jpg&q=50", "//f/anim.xml", "//i/ctx.png?fm=jpg&q=50",
                                        "//f/audio.zip", "//f/bgm.ogg", "//i/season.png?fm=jpg&q=50",
                                        "//i/answer.png?fm=jpg&q=50", "//i/qctx.png?fm=jpg&q=50"}));
    EXPECT_FALSE(game.ContextScreens[0]->Image);
}

TEST(GameData, CacheKeepsTypedQuestionsAndSharedMedia)
{
    auto games = ReadGamesFixture();
    TrainingSessionData session;
    session.Games = games;
    for (auto& game : session.Games)
        game->InitAssets();
    // Looked up here and again on the decoded session at the end, so the search has to work on
    // both sides of the round trip.
    ASSERT_TRUE(session.SimsGame());

    auto bytes = platform::ObjectGraphSerializer::Encode(session);
    ASSERT_FALSE(bytes.empty());
    TrainingSessionData back;
    ASSERT_TRUE(platform::ObjectGraphSerializer::Decode(bytes, back));
    ASSERT_EQ(back.Games.size(), games.size());
    // The list holds base pointers, so this cast succeeds only if the cache stored the derived
    // type and rebuilt it.
    auto photo =
        std::dynamic_pointer_cast<QnAMultipleChoiceImage>(Find(back.Games, "g-photo")->QuestionsAnswers[0]);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->Responses.size(), 2u);
    ASSERT_TRUE(photo->CorrectResponse->Image);
    // The "?q=50" suffix shows that the asset prepared by InitAssets was stored, not just the raw
    // address of the response.
    EXPECT_EQ(photo->CorrectResponse->Image->url, "//img/a.jpg?q=50");
    EXPECT_EQ(Find(back.Games, "g-mc")->GameType, GameTypeDefine::MultipleChoiceText);
    EXPECT_EQ(back.SimsGame()->ContentfulId, "g-sim");
}

TEST(TrainingSessionData, SimsGameIsSearchedUntilFound)
{
    TrainingSessionData session;
    auto quiz = std::make_shared<GameData>();
    quiz->GameType = GameTypeDefine::SelectAll;
    session.Games = {quiz};
    // This miss must not be remembered. The roleplay is added to the same session afterwards, and
    // the next call has to find it.
    EXPECT_FALSE(session.SimsGame());
    EXPECT_FALSE(session.GetChatMapperProject());

    auto roleplay = std::make_shared<GameData>();
    roleplay->GameType = GameTypeDefine::Simulation3D;
    roleplay->ChatMapperSims = std::make_shared<const dialogue::Project>(
        "Visit", std::vector<dialogue::Actor>{}, std::vector<dialogue::Conversation>{});
    session.Games.push_back(roleplay);
    EXPECT_EQ(session.SimsGame(), roleplay);
    // Compares pointers: the session hands out the project held by the found game, not a copy.
    EXPECT_EQ(session.GetChatMapperProject(), roleplay->ChatMapperSims);
}

TEST(ContentRecords, LazyMediaAndPerModuleToolTips)
{
    ProgramData program;
    // Without an address there is no asset, and that null is not kept: once ImageUrl is set, the
    // next call creates one.
    EXPECT_FALSE(program.ImageData());
    program.ImageUrl = "//i/program.png";
    auto image = program.ImageData();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->url, "//i/program.png") << "programme images are not converted";
    EXPECT_EQ(program.ImageData(), image) << "kept after the first read";

    TrainingModuleData module;
    module.VideoUrl = "//v/trailer.mp4";
    module.EndingImageUrl = "//i/end.jpg";
    // Unlike the programme's image, the module's ending image is converted and gains "?q=50". The
    // video keeps its address.
    EXPECT_EQ(module.VideoData()->url, "//v/trailer.mp4");
    EXPECT_EQ(module.EndingImageData()->url, "//i/end.jpg?q=50");

    platform::testing::TestDevice device;
    TrainingModuleData a, b;
    // The id becomes the end of the preference key, so module 5 writes
    // "IsShowAlertTheGuidelinesToolTip5". Two different ids show that the modules do not share a
    // setting.
    a.DatabaseId = 5;
    b.DatabaseId = 6;
    // -1 stands for a preference that was never written, which differs from both Show (1) and Hide
    // (2).
    EXPECT_EQ(a.IsShowAlertTheGuidelinesToolTip(), -1);
    a.SetIsShowAlertTheGuidelinesToolTip(static_cast<int32_t>(HintStatus::Hide));
    EXPECT_EQ(a.IsShowAlertTheGuidelinesToolTip(), 2);
    EXPECT_EQ(platform::PlayerPrefs::GetInt("IsShowAlertTheGuidelinesToolTip5"), 2);
    EXPECT_EQ(b.IsShowAlertTheGuidelinesToolTip(), -1);
    EXPECT_EQ(a.IsShowHintTheGuidelinesToolTip(), -1);
    b.SetIsShowHintTheGuidelinesToolTip(static_cast<int32_t>(HintStatus::Show));
    EXPECT_EQ(platform::PlayerPrefs::GetInt("IsShowHintTheGuidelinesToolTip6"), 1);
    // Module 6 has just stored its hint, yet module 5 still reads -1. Alert and hint also have
    // separate keys, so setting one leaves the other unset.
    EXPECT_EQ(a.IsShowHintTheGuidelinesToolTip(), -1);
}

TEST(ContentRecords, LocalOnlyStateIsNeverReadFromTheBackend)
{
    platform::testing::TestDevice device;
    TrainingModuleData module;
    // Mixes fields that must be read (name, richPdfs, briefs) with ones that must be ignored
    // although the JSON names them: the download flag, the sessions, the tool tip and a brief's
    // filePath. Binding one of the latter would let an answer overwrite state kept on the device.
    auto status = JsonRecord::Parse(
        R"({"databaseId":9,"name":"M","downloadContentDone":true,"trainingSessions":[{"sortOrder":1}],
            "IsShowAlertTheGuidelinesToolTip":1,"richPdfs":[{"richPdfContentfulId":"pdf-1","pdfUrl":"//p/a.pdf"}],
            "briefs":[{"url":"//f/brief.pdf","filePath":"/somewhere"}]})",
        module);
    ASSERT_TRUE(status) << status.error();
    EXPECT_EQ(module.Name, "M");
    EXPECT_FALSE(module.DownloadContentDone);
    EXPECT_TRUE(module.TrainingSessions.empty());
    ASSERT_EQ(module.richPdfs.size(), 1u);
    // The brief itself is read; only its path is dropped.
    ASSERT_EQ(module.Briefs.size(), 1u);
    EXPECT_TRUE(module.Briefs[0]->filePath.empty());
    EXPECT_EQ(module.IsShowAlertTheGuidelinesToolTip(), -1) << "the module's JSON writes no preference";
    EXPECT_FALSE(platform::PlayerPrefs::HasKey("IsShowAlertTheGuidelinesToolTip9"));
}

TEST(ContentRecords, CombinedModuleCarriesItsModule)
{
    CombinedTrainingModuleModel combined;
    auto status =
        JsonRecord::Parse(R"({"databaseId":3,"elx":{"databaseId":9,"name":"M","tag":"CODE_m"}})", combined);
    ASSERT_TRUE(status) << status.error();
    ASSERT_TRUE(combined.Elx);
    EXPECT_EQ(combined.Elx->Tag, "CODE_m");
    // A module that the JSON leaves out stays a null pointer instead of becoming an empty record.
    EXPECT_FALSE(combined.Alx);

    CombinedTrainingModuleModel back;
    ASSERT_TRUE(
        platform::ObjectGraphSerializer::Decode(platform::ObjectGraphSerializer::Encode(combined), back));
    EXPECT_EQ(back.DatabaseId, 3);
    ASSERT_TRUE(back.Elx);
    EXPECT_EQ(back.Elx->DatabaseId, 9);
}

TEST(SkillData, ColoursFallBackToBlack)
{
    SkillData skill;
    skill.BackgroundColor = "#FF8800";
    skill.IconVisitedColor = "not a colour";
    // Hex 88 is 136, so green is 136/255. With no alpha digits in the text, alpha becomes 1.
    EXPECT_EQ(skill.GetCategoryColor(), (engine::Color{1, 136.0f / 255, 0, 1}));
    // The capture starts after the successful parse, so the logged error can only come from the
    // call below, which falls back to opaque black.
    engine::LogCapture log;
    EXPECT_EQ(skill.GetInstructionBackgroundColor(), (engine::Color{0, 0, 0, 1}));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Can not parse Background color from string"));

    EXPECT_TRUE(skill.GetContentfulAssets().empty());
    skill.GradientImageUrl = "//i/g.png";
    // The asset list is filled by InitAsset, so it has to run after the address is set.
    skill.InitAsset();
    EXPECT_EQ(skill.GetContentfulAssets().size(), 1u);
}
