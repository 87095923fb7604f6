#include "devserver/SampleWorld.h"

#include "devserver/ContentRoutes.h"
#include "devserver/TrainingRoutes.h"

namespace devserver {

namespace {

// Media paths: "/{space}/{asset}/{hash}/{name}", as the content service lays them out.
struct Medium {
    const char* path;
    const char* bytes;
    const char* contentType;
};

const Medium kBasicMedia[] = {
    {"/sp/prog1/h1/programme.png", "PNG programme image", "image/png"},
    {"/sp/icon10/h2/season.png", "PNG season one icon", "image/png"},
    {"/sp/icon11/h3/season.png", "PNG season two icon", "image/png"},
    {"/sp/splash/h4/welcome.jpg", "JPEG welcome splash", "image/jpeg"},
};

nlohmann::json Game(const char* cid, long long id, long long session, int order, int sessionOrder, const char* kind)
{
    return {{"contentfulId", cid},          {"databaseId", std::to_string(id)},
            {"trainingSessionId", session}, {"sortOrder", order},
            {"trainingSessionSortOrder", sessionOrder}, {"gameTemplateType", kind},
            {"name", std::string("Game ") + cid}};
}

} // namespace

std::string SampleWorld::ModuleArchivePath()
{
    return std::string("/content/") + kLanguage + "/S1-combined.zip";
}

nlohmann::json SampleWorld::BasicInfo(const std::string& userId, const std::string& mediaHost)
{
    auto media = [&](const char* path) { return mediaHost + path; };
    nlohmann::json company = {
        {"DatabaseId", 1},
        {"Name", "Pilot Company"},
        {"DataVersion", 1},
        {"ProgramType", 0},
        {"CustomAssetURLBase", mediaHost + "/content"},
        {"FtxContentfulData",
         {{"Name", "Welcome"}, {"WelcomeSplashImage", media(kBasicMedia[3].path)}, {"AssetURLBase", ""}}}};
    nlohmann::json profile = {{"ExtUserId", userId},      {"Name", "Development Trainee"},
                              {"Job", "Development"},    {"IsFirstTimePlay", false},
                              {"AvailableLocales", {"en-US"}}, {"CurrentLocale", "en-US"},
                              {"Company", company}};
    nlohmann::json modules = nlohmann::json::array(
        {{{"DatabaseId", 11}, {"Name", "Season Two"}, {"Tag", "S2"}, {"SortOrder", 2}, {"ExtModuleId", "mod-s2"},
          {"IconUrl", media(kBasicMedia[2].path)}},
         {{"DatabaseId", 10}, {"Name", "Season One"}, {"Tag", "S1"}, {"IsCombined", true}, {"SortOrder", 1},
          {"ExtModuleId", "mod-s1"}, {"IconUrl", media(kBasicMedia[1].path)}}});
    nlohmann::json programme = {{"DatabaseId", 1},
                                {"Name", "Sales Foundations"},
                                {"SortOrder", 1},
                                {"ImageUrl", media(kBasicMedia[0].path)},
                                {"Modules", modules}};
    nlohmann::json task0 = {{"DatabaseId", 1},
                            {"TaskId", 1},
                            {"TaskName", "Introduce yourself"},
                            {"XmlChatmapperUrl", media("/sp/task0conv/h9/intro.xml")},
                            {"FlashCardArchiveUrl", media("/sp/task0cards/h10/cards.zip")},
                            {"ContextScreens", {{{"Name", "Context"}, {"ImageUrl", media("/sp/task0ctx/h11/context.jpg")}}}}};
    return {{"UserProfile", profile}, {"TrainingPrograms", {programme}}, {"Task0", task0}};
}

nlohmann::json SampleWorld::TrainingData(const std::string& mediaHost)
{
    auto media = [&](const char* path) { return mediaHost + path; };
    auto rolePlay = Game("g-roleplay", 1000, 100, 1, 1, "Game2DRolePlay");
    rolePlay["xmlChatmapperUrl"] = media("/sp/conv1/h5/conversation.xml");
    rolePlay["iconUrl"] = media("/sp/icon1/h6/icon.png");
    auto choice = Game("g-choice", 1001, 100, 2, 1, "MultipleChoiceText");
    choice["backgroundImageUrl"] = media("/sp/bg1/h7/background.jpg");
    choice["questionsAnswers"] = {{{"Question", "What opens a call?"}}, {{"Question", "What closes it?"}}};
    auto listening = Game("g-listen", 1010, 101, 1, 2, "Listening");
    listening["audioArchiveUrl"] = media("/sp/aud1/h8/voice.zip");
    listening["questionsAnswers"] = {{{"Question", "Which tone?"}, {"ShortQuestion", "Tone"}}};
    nlohmann::json elx = {
        {"value", {{"moduleInfo", {{"extModuleId", "mod-s1"}}}, {"games", {listening, rolePlay, choice}}}}};
    return {{"elx", elx}, {"alx", nlohmann::json::array()}};
}

std::vector<ContentArchive::Entry> SampleWorld::ModuleArchiveEntries()
{
    return {{"conv1_conversation.xml", "<conversation title=\"Opening\"/>"},
            {"icon1_icon.png", "PNG role-play icon"},
            {"bg1_background.jpg", "JPEG background"},
            {"aud1_voice/"},
            {"aud1_voice/line1.ogg", "OGG line one"}};
}

void SampleWorld::Install(TrainingRoutes& training, ContentRoutes& content, const std::string& mediaHost,
                          const std::string& accessToken, const std::string& archivePassword,
                          const std::string& userId)
{
    training.AddUser(accessToken, userId);
    training.SetBasicInfo(userId, BasicInfo(userId, mediaHost));
    training.SetTrainingData(10, TrainingData(mediaHost));
    for (const auto& medium : kBasicMedia)
        content.ServeMedia(medium.path, medium.bytes, medium.contentType);
    content.ServeMedia("/sp/task0conv/h9/intro.xml", "<conversation title=\"Intro\"/>", "text/xml");
    content.ServeMedia("/sp/task0ctx/h11/context.jpg", "JPEG task context", "image/jpeg");
    content.ServeMedia("/sp/task0cards/h10/cards.zip",
                       ContentArchive::Build({{"card1.png", "PNG card one"}}, "", ContentArchive::Encryption::None),
                       "application/zip");
    content.ServeArchive(ModuleArchivePath(), ContentArchive::Build(ModuleArchiveEntries(), archivePassword));
}

} // namespace devserver
