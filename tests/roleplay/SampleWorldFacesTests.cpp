/*
 * Checks that the sample content fits together across its files. The training files are searched
 * for role-plays with face animation, and media.json turns their addresses into project, face file
 * and audio archive. Each project's recorded lines are then looked up on a character that has
 * imported the face file, to see that the audio is in the archive and the clip exists. A second
 * test reads the same face files directly and checks their structure.
 */
#include "FaceFixtures.h"
#include "devserver/ContentWorld.h"
#include "engine/testing/TestDriver.h"
#include "platform/dialogue/ProjectReader.h"
#include "roleplay/face/FaceAnimationFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

using namespace roleplay;
using engine::LogType;
using engine::testing::TestDriver;
namespace fs = std::filesystem;

namespace {

nlohmann::json ReadJson(const fs::path& p)
{
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

// "{media}/sp/x/h2/faces.xml" -> its description in media.json.
const nlohmann::json& Medium(const nlohmann::json& media, const std::string& url)
{
    static const std::string kPrefix = "{media}";
    return media.at(url.substr(url.find(kPrefix) == 0 ? kPrefix.size() : 0));
}

struct RolePlay {
    std::string game;
    fs::path project;
    fs::path faces;
    std::set<std::string> archive; // entry names
};

std::vector<RolePlay> SampleRolePlays()
{
    const fs::path content = devserver::ContentWorld::DefaultFolder();
    const auto media = ReadJson(content / "media.json");
    std::vector<RolePlay> out;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        // Only JSON files lying directly in a folder called "training" are read, at whatever depth
        // that folder is.
        if (entry.path().parent_path().filename() != "training" || entry.path().extension() != ".json")
            continue;
        const auto training = ReadJson(entry.path());
        // The JSON is const, so these keys must exist in every training file; indexing a missing
        // key of a const object is not allowed.
        for (const auto& game : training["elx"]["value"]["games"]) {
            // A game without an animation address is skipped, so the checks cover only role-plays
            // with faces.
            if (!game.contains("xmlAnimationUrl"))
                continue;
            RolePlay r;
            r.game = game["databaseId"].get<std::string>();
            r.project = content / Medium(media, game["xmlChatmapperUrl"]).at("file").get<std::string>();
            r.faces = content / Medium(media, game["xmlAnimationUrl"]).at("file").get<std::string>();
            // Only the entry names of the zip description matter here; the values say nothing the
            // tests need.
            for (const auto& [name, _] : Medium(media, game["audioArchiveUrl"]).at("zip").items())
                r.archive.insert(name);
            out.push_back(std::move(r));
        }
    }
    return out;
}

} // namespace

TEST(SampleWorldFaces, EveryRecordedLineHasItsOggAndItsClip)
{
    auto rolePlays = SampleRolePlays();
    std::set<std::string> games;
    for (const auto& r : rolePlays)
        games.insert(r.game);
    // The session role-plays record nine lines each, the single-customer one eight.
    const std::map<std::string, int> recorded{{"1100", 9}, {"1113", 8}, {"2000", 9}};
    std::set<std::string> expected;
    for (const auto& [game, _] : recorded)
        expected.insert(game);
    // Comparing whole sets catches a role-play that has vanished as well as a new one whose line
    // count has not been entered above.
    EXPECT_EQ(games, expected);

    for (const auto& r : rolePlays) {
        SCOPED_TRACE(r.game);
        auto read = dialogue::ProjectReader::FromFile(r.project.string());
        ASSERT_TRUE(read.error.empty()) << read.error;
        std::map<int, std::string> actors;
        for (const auto& a : read.project->actors())
            actors[a.id] = a.Name();

        TestDriver driver;
        std::map<std::string, RoleplayCharacterV2*> cast;
        int lines = 0;
        for (const auto& conversation : read.project->conversations())
            for (const auto& e : conversation.dialogueEntries) {
                std::string files = e.LookupValue("Audio Files");
                if (files.empty())
                    continue;
                ++lines;
                // A line spoken by an actor the project does not define throws here and so fails
                // the test.
                std::string name = actors.at(e.ActorID());
                auto castName = CharacterNameFromText(name);
                ASSERT_TRUE(castName) << name;
                if (!cast.contains(name)) {
                    cast[name] = facetest::MakeCharacter(*castName);
                    // The character is set up once, at its first line. Clearing the log just
                    // before the import makes the two counts below speak for this character's
                    // import alone.
                    driver.log().Clear();
                    ASSERT_TRUE(cast[name]->ImportXML(r.faces.string()));
                    cast[name]->ImportXMLAnimations(r.faces.string());
                    EXPECT_EQ(driver.log().Count(LogType::Error), 0u) << name;
                    EXPECT_EQ(driver.log().Count(LogType::Warning), 0u) << name;
                }
                // One audio field yields two names: the sound without its ".ogg" ending and the
                // animation clip. Both must be found, or the line would play without voice or
                // without lip movement.
                auto asset = cast[name]->GetLipSyncAssetByDialogueEntry(files);
                EXPECT_TRUE(r.archive.contains(asset.audio + ".ogg")) << files;
                EXPECT_TRUE(cast[name]->GetComponent<engine::Animation>()->state(asset.animation))
                    << asset.animation;
            }
        // Guards against lines losing their audio field: they would be skipped above and no other
        // check would notice.
        EXPECT_EQ(lines, recorded.at(r.game));
        for (const auto& [name, character] : cast)
            EXPECT_TRUE(character->GetComponent<engine::Animation>()->state("facefx Head_Yaw_Pos")) << name;
    }
}

TEST(SampleWorldFaces, TheSampleFilesReadAsTheyAreWritten)
{
    for (const auto& r : SampleRolePlays()) {
        std::string error;
        auto file = FaceAnimationFile::Read(r.faces.string(), &error);
        ASSERT_TRUE(file) << error;
        EXPECT_FALSE(file->hasLinks);
        EXPECT_EQ(file->nodes.size(), 10u);
        // Walks every channel of every clip, so a failure names the group, the clip and the
        // channel at fault.
        for (const auto& g : file->groups)
            for (const auto& a : g.animations)
                for (const auto& c : a.channels)
                    EXPECT_TRUE(c.sufficient) << g.name << " " << a.name << " " << c.name;
    }
}
