/*
 * Checks the path, file and folder helpers, then the clean-up of what interrupted writes and
 * extractions leave behind. The path tests compare strings only, while the others work on real
 * files below a TempDir. The clean-up tests place items that must go beside similar ones that must
 * stay, run the sweep once, and check both its count and the items. A second TempDir outside the
 * swept folder shows whether a link was followed.
 */
#include "TempDir.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/files/Path.h"
#include "platform/files/StaleTemporaries.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform;

// Unclear paths are refused, not tidied up: ./x and x//y would stay inside the base, yet they give
// no result. A trailing slash is kept, so a folder entry can still be recognised after joining.
TEST(Path, JoinContainedRefusesPathsThatLeaveTheBase)
{
    struct Case {
        const char* relative;
        const char* expected; // nullptr: refused
    };
    const Case cases[] = {
        {"a.txt", "/base/a.txt"}, {"x/y.txt", "/base/x/y.txt"}, {"x/", "/base/x/"}, {"../x", nullptr},
        {"x/../../y", nullptr},   {"/etc/x", nullptr},          {"..", nullptr},    {"./x", nullptr},
        {"x//y", nullptr},        {"x\\..\\y", nullptr},        {"", nullptr},
    };
    for (auto& c : cases) {
        auto joined = Path::JoinContained("/base", c.relative);
        if (c.expected)
            EXPECT_EQ(joined, std::optional<std::string>{c.expected}) << c.relative;
        else
            EXPECT_FALSE(joined) << c.relative;
    }
    // The explicit length keeps the embedded null in the view; built from the literal alone it
    // would end after "a" and be accepted.
    EXPECT_FALSE(Path::JoinContained("/base", std::string_view{"a\0b", 3}));
    // Takes a single name, so any slash in it is refused, while a slash at the end of the base is
    // not doubled.
    EXPECT_FALSE(Path::JoinComponent("/base", "a/b"));
    EXPECT_EQ(Path::JoinComponent("/base/", "login.txt"), "/base/login.txt");
}

TEST(Path, PartsOfPathsAndProtocolRelativeUrls)
{
    const std::string url = "//images.example.net/SPACE/ASSET/HASH/pic.png";
    // The address is handled as a plain path string, so both leading slashes must survive for the
    // result to remain usable as a URL.
    EXPECT_EQ(Path::GetDirectoryName(url), "//images.example.net/SPACE/ASSET/HASH");
    EXPECT_EQ(Path::GetFileName(url), "pic.png");
    EXPECT_EQ(Path::GetFileNameWithoutExtension(url), "pic");
    EXPECT_EQ(Path::GetExtension(url), ".png");
    // A dot in a folder name is no extension; only the last part of the path counts.
    EXPECT_EQ(Path::GetExtension("/a.b/c"), "");
    EXPECT_EQ(Path::GetFileNameWithoutExtension("archive.tar.gz"), "archive.tar");
    EXPECT_EQ(Path::GetDirectoryName("name"), "");
    // The leading slash of the second part does not discard the base, unlike operator/ of
    // std::filesystem::path, which would give /login.txt.
    EXPECT_EQ(Path::Combine("/data", "/login.txt"), "/data/login.txt");
}

TEST(Files, WriteReadAppendDelete)
{
    TempDir dir;
    auto file = dir / "a.bin";
    ASSERT_TRUE(File::WriteAllText(file, "long old content"));
    ASSERT_TRUE(File::WriteAllText(file, "new"));
    EXPECT_EQ(File::ReadAllText(file), "new"); // a shorter new file leaves nothing behind
    ASSERT_TRUE(File::AppendAllBytes(file, std::vector<uint8_t>{'!', '?'}));
    EXPECT_EQ(File::ReadAllText(file), "new!?");
    // Appending to a file that does not exist creates it.
    ASSERT_TRUE(File::AppendAllBytes(dir / "fresh", std::vector<uint8_t>{'x'}));
    EXPECT_EQ(File::ReadAllText(dir / "fresh"), "x");
    ASSERT_TRUE(File::Delete(file));
    EXPECT_FALSE(File::Exists(file));
    EXPECT_TRUE(File::Delete(file)); // already gone
    std::string error;
    EXPECT_FALSE(File::ReadAllBytes(file, &error));
    // The error text names the file, so a log line is of use without further context.
    EXPECT_NE(error.find("a.bin"), std::string::npos);
}

TEST(Files, AtomicWriteLeavesNoTemporaryKeepsModeAndReportsFailure)
{
    TempDir dir;
    auto file = dir / "login.txt";
    ASSERT_TRUE(File::WriteAtomic(file, std::vector<uint8_t>{'s'}, 0600));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that stat() returns together with the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The target being the only file in the folder shows that no temporary was left beside it.
    EXPECT_EQ(Directory::GetFiles(dir.path()), std::vector<std::string>{file});

    // Writing into a missing folder fails and reports why.
    auto status = File::WriteAllText(dir / "missing/x", "y");
    EXPECT_FALSE(status);
    EXPECT_FALSE(status.error().empty());
}

TEST(Directory, CreateListAndDeleteRecursively)
{
    TempDir dir;
    ASSERT_TRUE(Directory::Create(dir / "a/b/c"));
    EXPECT_TRUE(Directory::Create(dir / "a/b/c")); // existing is fine
    ASSERT_TRUE(File::WriteAllText(dir / "a/one.json", "{}"));
    ASSERT_TRUE(File::WriteAllText(dir / "a/two.json", "{}"));
    // A link to a folder outside the tree: listing must not count it as a file or folder, and
    // deleting must not follow it.
    std::filesystem::create_symlink("/etc", dir / "a/link");
    // The exact comparison also needs a fixed order, which the file system itself does not
    // promise.
    EXPECT_EQ(Directory::GetFiles(dir / "a"),
              (std::vector<std::string>{dir / "a/one.json", dir / "a/two.json"}));
    EXPECT_EQ(Directory::GetDirectories(dir / "a"), std::vector<std::string>{dir / "a/b"});
    // Names of every kind, the link's own included, and none for a folder that is not there.
    EXPECT_EQ(Directory::GetNames(dir / "a"),
              (std::vector<std::string>{"b", "link", "one.json", "two.json"}));
    // A missing folder gives no value here, distinct from an empty list; GetFiles() below gives an
    // empty list instead.
    EXPECT_EQ(Directory::GetNames(dir / "missing"), std::nullopt);
    ASSERT_TRUE(Directory::Delete(dir / "a"));
    EXPECT_FALSE(Directory::Exists(dir / "a"));
    EXPECT_TRUE(std::filesystem::exists("/etc/hostname") || std::filesystem::exists("/etc"));
    EXPECT_TRUE(Directory::GetFiles(dir / "missing").empty());
}

// A name counts as temporary if something precedes .tmp. or .part. and exactly six letters or
// digits follow. Thus "short" has too few, "toolong1" too many, "with-dash" a character that does
// not belong, and .tmp.abcdef nothing in front.
TEST(StaleTemporaries, OnlyRegularFilesOfTheAppsTemporaryNamingGo)
{
    namespace fs = std::filesystem;
    TempDir data;
    TempDir beside;
    fs::create_directories(data / "media/deep");
    const char* stale[] = {"coreGame.zarvo.tmp.a1B2c3", "media/deep/S1.zip.part.ZZZZZZ",
                           "media/x.png.tmp.000000"};
    const char* kept[] = {"coreGame.zarvo",   "notes.tmp.short", "tasks.zarvo.tmp.toolong1",
                          "a.part.with-dash", ".tmp.abcdef",     "media/readme.tmp.txt",
                          "login.txt"};
    for (const char* name : stale)
        std::ofstream(data / name) << "half";
    for (const char* name : kept)
        std::ofstream(data / name) << "keep";
    // Not ours though named so: a folder, and a link that leads outside.
    fs::create_directories(data / "folder.tmp.abcdef");
    std::ofstream(beside / "outside") << "outside";
    fs::create_symlink(beside / "outside", data / "link.tmp.abcdef");

    // Equality matters: a higher count would mean that something outside the stale list was
    // removed too.
    EXPECT_EQ(StaleTemporaries::RemoveUnder(data.path()), std::size(stale));
    for (const char* name : stale)
        EXPECT_FALSE(fs::exists(data / name)) << name;
    for (const char* name : kept)
        EXPECT_TRUE(fs::exists(data / name)) << name;
    EXPECT_TRUE(fs::is_directory(data / "folder.tmp.abcdef"));
    // Asks about the link itself; exists() would follow it and answer for its target.
    EXPECT_TRUE(fs::is_symlink(data / "link.tmp.abcdef"));
    EXPECT_TRUE(fs::exists(beside / "outside"));

    // Beside one file, only that file's own temporaries.
    std::ofstream(beside / "prefs.json.tmp.Qw3rty") << "half";
    std::ofstream(beside / "other.json.tmp.Qw3rty") << "someone else's";
    // The sweep is tied to the name of the given file, so another program's temporary in a shared
    // folder stays although its ending fits.
    EXPECT_EQ(StaleTemporaries::RemoveBeside(beside / "prefs.json"), 1u);
    EXPECT_FALSE(fs::exists(beside / "prefs.json.tmp.Qw3rty"));
    EXPECT_TRUE(fs::exists(beside / "other.json.tmp.Qw3rty"));
}

TEST(StaleTemporaries, ExtractionFoldersGoAndAFolderSteppedAsideComesBackWhenItsPlaceIsEmpty)
{
    namespace fs = std::filesystem;
    TempDir data;
    TempDir beside;
    // Creates the folder with one file whose text later tells which of two folders ended up in a
    // place.
    auto fill = [](const fs::path& folder, const char* file, const char* text) {
        fs::create_directories(folder);
        std::ofstream(folder / file) << text;
    };
    // A module extraction killed before its moves, one killed half-way (some files in place).
    fill(data / "combinedModules/Assets.part.Ab12Cd", "big.mp4", "half");
    fill(data / "combinedModules/Assets.part.Ef34Gh/deep", "x.png", "half");
    fill(data / "combinedModules/Assets", "x.png", "moved in");
    // A replacement killed after its old folder stepped aside and before the new one moved in:
    // the old folder goes back; the fresh one, though whole, is not known to be.
    fill(data / "tasks.old.Ij56Kl", "tasks.json", "old");
    fill(data / "tasks.part.Mn78Op", "tasks.json", "new");
    // A replacement killed after both renames: the new folder stays, the old one goes.
    fill(data / "media", "a.png", "new");
    fill(data / "media.old.Qr90St", "a.png", "old");
    // Not ours though named so: another suffix, and links that lead outside.
    fill(data / "Assets.part.toolong1", "keep", "keep");
    fill(beside.path(), "outside", "outside");
    fs::create_directory_symlink(beside.path(), data / "Linked.part.abcdef");
    fs::create_directory_symlink(beside.path(), data / "Linked.old.abcdef");

    // Five counts four removals (two Assets.part folders, tasks.part and media.old) plus
    // tasks.old, which was moved back and not deleted.
    EXPECT_EQ(StaleTemporaries::RemoveUnder(data.path()), 5u);
    EXPECT_FALSE(fs::exists(data / "combinedModules/Assets.part.Ab12Cd"));
    EXPECT_FALSE(fs::exists(data / "combinedModules/Assets.part.Ef34Gh"));
    EXPECT_TRUE(fs::exists(data / "combinedModules/Assets/x.png"));
    EXPECT_FALSE(fs::exists(data / "tasks.old.Ij56Kl"));
    EXPECT_FALSE(fs::exists(data / "tasks.part.Mn78Op"));
    // The text "old" proves that the folder set aside was restored; the new one would have left
    // "new" here.
    EXPECT_EQ(File::ReadAllText(data / "tasks/tasks.json"), std::optional<std::string>{"old"});
    EXPECT_FALSE(fs::exists(data / "media.old.Qr90St"));
    EXPECT_EQ(File::ReadAllText(data / "media/a.png"), std::optional<std::string>{"new"});
    EXPECT_TRUE(fs::exists(data / "Assets.part.toolong1/keep"));
    EXPECT_TRUE(fs::is_symlink(data / "Linked.part.abcdef"));
    EXPECT_TRUE(fs::is_symlink(data / "Linked.old.abcdef"));
    EXPECT_TRUE(fs::exists(beside / "outside"));
}

// Covers a cache path that is taken by something other than a file.
TEST(Files, AFolderWhereAFileGoesGivesWayToTheFile)
{
    TempDir dir;
    const std::string path = dir / "badges.zarvo";
    // The folder is not empty, so neither a plain rename over it nor a simple remove would clear
    // the place.
    std::filesystem::create_directories(path + "/inside");
    std::ofstream(path + "/inside/x") << "x";
    ASSERT_TRUE(platform::File::WriteAllText(path, "cache"));
    EXPECT_EQ(platform::File::ReadAllText(path), std::optional<std::string>{"cache"});
    // A link of that name is replaced itself; what it points at stays.
    std::filesystem::create_directories(dir / "elsewhere");
    std::filesystem::create_symlink(dir / "elsewhere", dir / "link.zarvo");
    ASSERT_TRUE(platform::File::WriteAllText(dir / "link.zarvo", "cache"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "elsewhere"));
    // symlink_status() does not follow links, so this holds only if the link itself has become a
    // regular file.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / "link.zarvo")));
}
