/*
 * Loads the shipped content folder into a ContentWorld and checks the result: who the trainees
 * are, what the archives hold, how the answers read, and that generated media decode as their
 * declared types. Tests of good content read the default folder directly, while tests of bad
 * content work on a private temporary copy that they spoil before loading. Small helpers decode an
 * image, walk a PDF's cross-reference table and read a file whole, so the media checks rest on
 * file structure and not just on names. The last test drives the same loading through LocalBackend
 * on a running server.
 */
#include "devserver/ContentWorld.h"
#include "devserver/DevServer.h"
#include "devserver/LocalBackend.h"
#include "devserver/MediaMaker.h"
#include "engine/video/Mp4Duration.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

using devserver::ContentError;
using devserver::ContentWorld;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr const char* kHost = "//127.0.0.1:4321";

// Width and height of an image the decoder accepts, or {0, 0}.
std::pair<int, int> Decoded(const std::string& bytes)
{
    int w = 0, h = 0, channels = 0;
    // The final 3 asks for three channels per pixel whatever the file holds; width and height are
    // filled in from the image itself.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  static_cast<int>(bytes.size()), &w, &h, &channels, 3);
    if (!pixels)
        return {0, 0};
    // The decoder allocates the pixels and the caller must release them; the two sizes are plain
    // copies and outlive them.
    stbi_image_free(pixels);
    return {w, h};
}

// Whether every object the cross-reference table points at starts there.
bool CrossReferencesHold(const std::string& pdf)
{
    // Searching from the end finds the last "startxref", the one a reader starts from.
    auto at = pdf.rfind("startxref\n");
    if (!pdf.starts_with("%PDF-1.") || at == std::string::npos)
        return false;
    // "startxref" and its line break are 10 characters, so the number begins at at + 10. The
    // conversion stops at the first character that is not a digit, and throws if there is none at
    // the start.
    size_t xref = std::stoul(pdf.substr(at + 10));
    std::istringstream table(pdf.substr(xref));
    std::string word;
    int first = 0, count = 0;
    // The table opens like "xref 0 6": the word, the first object number and the number of
    // entries. The loop below takes entry i to be object i, which holds for a single section that
    // starts at 0.
    table >> word >> first >> count;
    // Entry 0 is never a real object, so fewer than two entries would mean a table that points at
    // nothing.
    if (word != "xref" || count < 2)
        return false;
    for (int i = 0; i < count; ++i) {
        std::string offset, generation, kind;
        table >> offset >> generation >> kind;
        // Entry 0 heads the list of free objects and has no "0 0 obj" to look for, but its three
        // words must still be read to reach entry 1.
        if (i == 0)
            continue;
        // The suffix " 0 obj" is 6 characters long, so object 12 compares 2 + 6 = 8 characters
        // with "12 0 obj". An offset off by a single byte fails here.
        if (pdf.compare(std::stoul(offset), std::to_string(i).size() + 6, std::to_string(i) + " 0 obj") != 0)
            return false;
    }
    return true;
}

// Binary mode keeps line endings as they are. A file that cannot be opened gives an empty string,
// which the JSON parser then rejects with an exception.
std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(ContentWorld, TheShippedWorldHasTwoCompaniesTheirTraineesAndEveryArchive)
{
    auto world = ContentWorld::Load(ContentWorld::DefaultFolder(), kHost);
    ASSERT_EQ(world.Trainees().size(), 2u);
    EXPECT_EQ(world.DefaultTrainee(), "dev-trainee");
    const auto* pilot = world.Find("dev-trainee");
    const auto* foundation = world.Find("dev-trainee-zh");
    // Ends the test here if either trainee was not found, since the pointers are followed from
    // here on.
    ASSERT_TRUE(pilot && foundation);

    const auto& pilotCompany = pilot->basicInfo["UserProfile"]["Company"];
    EXPECT_EQ(pilotCompany["ProgramType"], 0);
    EXPECT_EQ(pilotCompany["ShowMissions"], true);
    EXPECT_EQ(pilot->apiLocale, "en");
    EXPECT_EQ(pilot->basicInfo["UserProfile"]["ExtUserId"], "dev-trainee") << "the id comes from world.json";
    const auto& foundationCompany = foundation->basicInfo["UserProfile"]["Company"];
    EXPECT_EQ(foundationCompany["ProgramType"], 1);
    EXPECT_EQ(foundation->apiLocale, "zh");
    EXPECT_EQ(foundation->basicInfo["UserProfile"]["CurrentLocale"], "zh-CN");
    EXPECT_EQ(pilotCompany["CustomAssetURLBase"], std::string(kHost) + "/content")
        << "the placeholder is filled";

    for (const char* path :
         {"/content/en-US/S1-combined.zip", "/content/en-US/S2.zip", "/content/en-US/tasks.zip",
          "/content/en-US/AL1-tasks.zip", "/content/zh-CN/F1-combined.zip", "/content/en-US/F1-combined.zip"})
        EXPECT_TRUE(world.FindArchive(path)) << path;

    // A module archive holds every medium its games name as "{asset}_{name}", zip media unpacked.
    const auto* first = world.FindArchive("/content/en-US/S1-combined.zip");
    ASSERT_TRUE(first);
    // A set makes the check independent of the order of entries; further entries in the archive
    // are allowed.
    std::set<std::string> names;
    for (const auto& entry : first->entries)
        names.insert(entry.name);
    // For example, voice.zip of the asset aud1 shows up as the folder entry "aud1_voice/" and its
    // content as "aud1_voice/line1.wav", not as a zip inside the zip.
    for (const char* name : {"conv1_conversation.xml", "icon1_icon.png", "bg1_background.jpg", "aud1_voice/",
                             "aud1_voice/line1.wav", "mbg1_mission.png", "mconv1_call.xml"})
        EXPECT_TRUE(names.contains(name)) << name;
    // The tasks archive names its media by the file name alone.
    const auto* tasks = world.FindArchive("/content/en-US/tasks.zip");
    ASSERT_TRUE(tasks);
    std::set<std::string> taskNames;
    for (const auto& entry : tasks->entries)
        taskNames.insert(entry.name);
    EXPECT_TRUE(taskNames.contains("tasks.json") && taskNames.contains("plan.png") &&
                taskNames.contains("survey.xml"));
}

// What the screens read as they stand: percentages where they show percentages, a progress entry
// for every module (a module process is posted against it), texts without stray line breaks.
TEST(ContentWorld, EveryTraineesAnswersReadAsTheScreensShowThem)
{
    auto world = ContentWorld::Load(ContentWorld::DefaultFolder(), kHost);
    for (const auto& trainee : world.Trainees()) {
        SCOPED_TRACE(trainee.id);
        // The ids with progress are gathered first across the programmes, so a module passes
        // wherever its entry stands. Progress for a module outside the training programmes is not
        // an error.
        std::set<long long> withProgress;
        for (const auto& programme : trainee.progress.value("ProgramsInProgress", nlohmann::json::array()))
            for (const auto& module : programme["ModulesInProgress"])
                withProgress.insert(module["ModuleId"].get<long long>());
        for (const auto& programme : trainee.basicInfo["TrainingPrograms"])
            for (const auto& module : programme["Modules"])
                EXPECT_TRUE(withProgress.contains(module["DatabaseId"].get<long long>()))
                    << "module " << module["DatabaseId"] << " has no progress";

        // Completion figures are percentages; a fraction would read as 0 %.
        for (const char* key : {"OverallCompletion", "OverallMissionCompletion", "GroupAvgCompletion",
                                "GroupAvgMissionCompletion"}) {
            const double value = trainee.performance.value(key, 0.0);
            // 45 passes and 0.45 fails. A missing figure is read as 0 and passes, and so does a
            // true zero; a real value between 0 and 1 percent would be refused.
            EXPECT_TRUE(value == 0 || (value >= 1 && value <= 100)) << key << " " << value;
        }
        // A category's and a skill's proficiency is its score's share of the maximum, in percent.
        std::function<void(const nlohmann::json&)> proficiencies = [&](const nlohmann::json& items) {
            for (const auto& item : items) {
                const double max = item.value("MaxPossibleScore", 0.0);
                // Items without a positive maximum have no share to compute and would divide by
                // zero; their nested items are still visited.
                if (max > 0) {
                    EXPECT_DOUBLE_EQ(item.value("Proficiency", 0.0), 100 * item.value("Score", 0.0) / max)
                        << item.value("Name", "");
                }
                proficiencies(item.value("PerformanceItems", nlohmann::json::array()));
            }
        };
        if (trainee.performance.contains("Overall"))
            proficiencies(
                trainee.performance["Overall"].value("PerformanceCategories", nlohmann::json::array()));

        // Values that are not strings pass, so the loops below can hand over whole objects without
        // sorting out numbers or nulls first.
        auto plain = [](const nlohmann::json& text) {
            return !text.is_string() || text.get<std::string>().find_first_of("\r\n") == std::string::npos;
        };
        EXPECT_TRUE(plain(trainee.basicInfo["UserProfile"]["Name"]));
        if (trainee.profile.is_object()) {
            for (const auto& [key, value] : trainee.profile.items())
                EXPECT_TRUE(plain(value)) << key;
            // The conversation greets the trainee by the name the profile page shows.
            EXPECT_EQ(trainee.profile["name"], trainee.basicInfo["UserProfile"]["Name"]);
        }
        for (const auto& [task, data] : trainee.missionData)
            for (const auto& [key, value] : data.items())
                EXPECT_TRUE(plain(value)) << task << " " << key;
    }
}

TEST(ContentWorld, GeneratedMediaAreValidFilesOfTheirKind)
{
    auto world = ContentWorld::Load(ContentWorld::DefaultFolder(), kHost);
    const auto& media = world.Media();
    ASSERT_TRUE(media.contains("/sp/prog1/h1/programme.png"));
    EXPECT_EQ(media.at("/sp/prog1/h1/programme.png").contentType, "image/png");
    // Counted because the loop alone would pass on a world without a single picture; the total is
    // checked after it.
    int images = 0;
    for (const auto& [path, medium] : media) {
        SCOPED_TRACE(path);
        if (medium.contentType == "image/png" || medium.contentType == "image/jpeg") {
            ++images;
            EXPECT_NE(Decoded(medium.bytes).first, 0);
        } else if (medium.contentType == "application/pdf") {
            EXPECT_TRUE(CrossReferencesHold(medium.bytes));
        } else if (medium.contentType == "audio/wav") {
            // A WAV file starts with "RIFF", then four bytes of length, then "WAVE" at offset 8.
            EXPECT_TRUE(medium.bytes.starts_with("RIFF") && medium.bytes.substr(8, 4) == "WAVE");
        } else if (medium.contentType == "audio/ogg") {
            EXPECT_TRUE(medium.bytes.starts_with("OggS"));
        } else if (medium.contentType == "video/mp4") {
            EXPECT_TRUE(engine::Mp4Duration::FromBytes(medium.bytes));
        }
    }
    // These three lengths are exact in binary floating point, so the duration read back can be
    // compared without a tolerance.
    for (double seconds : {0.5, 3.0, 61.25}) {
        const std::string video = devserver::MediaMaker::Mp4(seconds);
        // The first four bytes hold the size of the box; its type "ftyp" and the brand "isom"
        // follow.
        EXPECT_EQ(video.substr(4, 8), "ftypisom");
        EXPECT_EQ(engine::Mp4Duration::FromBytes(video), seconds);
    }
    // Zero, negative and absurdly long durations must be refused with an exception, not written
    // into a file.
    for (double bad : {0.0, -1.0, 1e9})
        EXPECT_THROW(devserver::MediaMaker::Mp4(bad), std::invalid_argument);
    EXPECT_GT(images, 10);
    // Two different sizes, neither a multiple of the 8-pixel JPEG block, show up swapped
    // dimensions or ones rounded up to whole blocks.
    EXPECT_EQ(Decoded(devserver::MediaMaker::Jpeg(7, 5, {10, 20, 30})), std::make_pair(7, 5));
    // Parentheses and backslashes have a meaning inside PDF strings, and accented letters can take
    // more than one byte. Object offsets count bytes, so a length counted in characters would
    // break the table.
    EXPECT_TRUE(CrossReferencesHold(devserver::MediaMaker::Pdf("A (title) \\ here", {"line", "ünïcode"})));
}

// Gives each test a private copy of the shipped content to damage. The members are public because
// the spoiling functions reach them through a ContentErrors reference, which protected access
// would not allow from the derived test class.
class ContentErrors : public ::testing::Test {
public:
    void SetUp() override
    {
        // A folder of its own: other checkouts run the same tests on this machine at the same time.
        std::string pattern = (fs::temp_directory_path() / "voxla-content-XXXXXX").string();
        // mkdtemp replaces the X characters in place with a unique ending and creates the folder,
        // so it needs a writable buffer.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        fs::copy(ContentWorld::DefaultFolder(), folder, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(folder); }
    void Write(const std::string& name, const std::string& text) const
    {
        // Replaces the whole file. The temporary stream closes at the end of the statement, so the
        // text is on disk before anything loads it.
        std::ofstream(folder / name) << text;
    }
    json Read(const std::string& name) const { return json::parse(Slurp(folder / name)); }

    fs::path folder;
};

TEST_F(ContentErrors, AMissingOrBadSourceGivesAnErrorNamingTheFile)
{
    // One way to damage a good folder, with a piece of text the resulting error message must
    // contain.
    struct Case {
        const char* name;
        std::function<void(ContentErrors&)> spoil;
        std::string says;
    };
    const Case cases[] = {
        {"no media description", [](ContentErrors& t) { fs::remove(t.folder / "media.json"); },
         "media.json: cannot be read"},
        {"no basic information", [](ContentErrors& t) { fs::remove(t.folder / "pilot/basic-info.json"); },
         "pilot/basic-info.json: cannot be read"},
        {"malformed answer",
         [](ContentErrors& t) { t.Write("pilot/progress.json", "{\"ProgramsInProgress\": ["); },
         "pilot/progress.json: is not valid JSON"},
        {"undescribed medium",
         [](ContentErrors& t) {
             auto info = t.Read("pilot/basic-info.json");
             // The error names the path without the "{media}" placeholder, in the form used for
             // the keys of media.json.
             info["TrainingPrograms"][0]["ImageUrl"] = "{media}/sp/nowhere/h0/missing.png";
             t.Write("pilot/basic-info.json", info.dump());
         },
         "names the medium /sp/nowhere/h0/missing.png, which media.json does not describe"},
        {"bad colour",
         [](ContentErrors& t) {
             auto media = t.Read("media.json");
             // The nested braces build the object {"image": {"colour": "blue"}}, replacing the
             // whole former description of this medium.
             media["/sp/prog1/h1/programme.png"] = {{"image", {{"colour", "blue"}}}};
             t.Write("media.json", media.dump());
         },
         "/sp/prog1/h1/programme.png: A colour is written #rrggbb"},
        {"unknown kind of medium",
         [](ContentErrors& t) {
             auto media = t.Read("media.json");
             media["/sp/prog1/h1/programme.png"] = {{"hologram", 1}};
             t.Write("media.json", media.dump());
         },
         "\"hologram\" is not a kind of medium"},
        {"video without its length",
         [](ContentErrors& t) {
             auto media = t.Read("media.json");
             // An empty object has to be spelled out, as empty braces would make a null; the case
             // is about the missing member, not the wrong type.
             media["/fd/video20/h4/trailer.mp4"] = {{"video", json::object()}};
             t.Write("media.json", media.dump());
         },
         "a video gives its \"seconds\""},
        {"zip entry leaving its folder",
         [](ContentErrors& t) {
             auto media = t.Read("media.json");
             media["/sp/aud1/h8/voice.zip"] = {{"zip", {{"../x.txt", {{"text", "x"}}}}}};
             t.Write("media.json", media.dump());
         },
         "is not a plain relative name"},
        {"content file leaving its folder",
         [](ContentErrors& t) {
             auto media = t.Read("media.json");
             // The expected message is about the form of the path, unlike the next case, where a
             // well-formed path leads to no file.
             media["/sp/psim3dconv/h1/visit.xml"] = {{"file", "../world.json"}};
             t.Write("media.json", media.dump());
         },
         "is not a plain relative path"},
        {"content file missing",
         [](ContentErrors& t) {
             auto media = t.Read("media.json");
             media["/sp/psim3dconv/h1/visit.xml"] = {{"file", "roleplay/absent.xml"}};
             t.Write("media.json", media.dump());
         },
         "\"roleplay/absent.xml\" cannot be read"},
        {"content file by an absolute path",
         [](ContentErrors& t) {
             auto media = t.Read("media.json");
             media["/sp/psim3dconv/h1/visit.xml"] = {{"file", "/etc/hostname"}};
             t.Write("media.json", media.dump());
         },
         "is not a plain relative path"},
        {"training data not named by its module",
         [](ContentErrors& t) {
             // The content is a valid copy of module 10; the file name alone is wrong.
             fs::copy(t.folder / "pilot/training/10.json", t.folder / "pilot/training/ten.json");
         },
         "ten.json: must be named by the id it answers for"},
        {"one module for two trainees",
         [](ContentErrors& t) {
             // Each file is valid in its own folder, so the clash shows only when the trainees are
             // compared with each other.
             fs::copy(t.folder / "pilot/training/10.json", t.folder / "foundation/training/10.json");
         },
         "the module 10 is dev-trainee's already"},
        {"unknown default trainee",
         [](ContentErrors& t) {
             auto world = t.Read("world.json");
             world["defaultTrainee"] = "nobody";
             t.Write("world.json", world.dump());
         },
         "the default trainee nobody is not listed"},
        {"a trainee folder outside the sources",
         [](ContentErrors& t) {
             auto world = t.Read("world.json");
             world["trainees"][0]["folder"] = "../pilot";
             t.Write("world.json", world.dump());
         },
         "a plain \"folder\" name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh copy, so the damage of one cannot cause the error
        // expected of the next.
        fs::remove_all(folder);
        fs::copy(ContentWorld::DefaultFolder(), folder, fs::copy_options::recursive);
        c.spoil(*this);
        try {
            ContentWorld::Load(folder.string(), kHost);
            // Reached only if loading did not throw. It records a failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            // A part of the message is enough, which leaves the wording around it free to change.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ContentWorld::Load((folder / "absent").string(), kHost), ContentError);
}

// A "file" medium is served as the content folder holds it.
TEST(ContentWorld, AFileMediumIsTheContentFileUnchanged)
{
    auto world = ContentWorld::Load(ContentWorld::DefaultFolder(), kHost);
    std::ifstream in(ContentWorld::DefaultFolder() + "/roleplay/season-two-visit.xml", std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto& medium = world.Media().at("/sp/psim3dconv/h1/visit.xml");
    // If the source file could not be read, the expected text would be empty; this keeps two empty
    // texts from counting as a match.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(medium.bytes, expected);
    EXPECT_EQ(medium.contentType, "text/xml");
}

TEST_F(ContentErrors, TheLocalBackendRefusesBadSourcesAndTheServerGoesOn)
{
    // Well-formed JSON of the wrong shape, an object in place of a list, so the refusal comes from
    // checking the content and not from parsing.
    Write("pilot/tasks.json", "{\"not\": \"a list\"}");
    devserver::DevServer server;
    server.Start();
    devserver::LocalBackend::Options options;
    options.contentFolder = folder.string();
    EXPECT_THROW(devserver::LocalBackend::Install(server, options), ContentError);
    // The content is good again, so the next refusal can only come from the unknown trainee, and
    // it has a different exception type.
    options.contentFolder = ContentWorld::DefaultFolder();
    options.trainee = "nobody";
    EXPECT_THROW(devserver::LocalBackend::Install(server, options), std::invalid_argument);
    options.trainee = "dev-trainee-zh";
    // The same server takes a third installation after two refused ones, which shows that a failed
    // attempt leaves it usable. The backend is declared after the server and so is destroyed
    // before it.
    auto backend = devserver::LocalBackend::Install(server, options);
    EXPECT_EQ(backend->TraineeId(), "dev-trainee-zh");
    server.Stop();
}
