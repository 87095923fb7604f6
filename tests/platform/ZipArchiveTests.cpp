/*
 * Builds small zip files in a temporary folder, opens them with ZipArchive and compares what
 * reaches the disk with what went in. MakeArchive writes through libzip rather than through the
 * class under test, so a mistake there cannot cancel itself out. FilesBelow and NamesIn then list
 * the result: the first shows what was extracted, the second whether a helper folder stayed beside
 * the target. Opening and extracting fail separately: a broken container gives no archive, while a
 * wrong password, a limit or damaged data shows up in the status of the extraction that follows.
 */
#include "TempDir.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/zip/ZipArchive.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

using platform::ZipArchive;

namespace {

// The name decides the kind of entry: a trailing slash makes a folder. It must not be empty, since
// MakeArchive looks at its last character.
struct TestEntry {
    std::string name;
    std::string data; // ignored for folders
    bool symlink{false};
    bool inTheClear{false}; // left unencrypted in an archive with a password
};

// Writes an archive with libzip; with a password every file is encrypted by `method`.
void MakeArchive(const std::string& path, const std::vector<TestEntry>& entries,
                 const char* password = nullptr, uint16_t method = ZIP_EM_AES_256)
{
    // The ASSERT macros return from this helper alone, so a test goes on after a failure here and
    // then stumbles over the archive it tries to open.
    int code = 0;
    zip* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_TRUE(archive);
    for (auto& entry : entries) {
        zip_int64_t index;
        if (entry.name.back() == '/') {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The final 0 leaves ownership with the caller: libzip neither copies nor frees the
            // bytes and reads them in zip_close. They must live until then, which holds because
            // `entries` outlasts this call.
            zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
            index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        }
        ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
        // A symlink in a zip is an ordinary file whose data is the link's target. The Unix mode
        // sits in the upper 16 bits of the external attributes, hence the shift.
        if (entry.symlink)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             (S_IFLNK | 0777) << 16);
        // Folders have no data to encrypt, so they stay plain even in an archive with a password.
        if (password && entry.name.back() != '/' && !entry.inTheClear) {
            ASSERT_EQ(zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), method, password), 0)
                << zip_strerror(archive);
        }
    }
    // The archive is compressed, encrypted and written only here; the calls above just queue
    // changes. A source that cannot be read therefore fails at this point.
    ASSERT_EQ(zip_close(archive), 0);
}

// Lists folders as well as files, as paths relative to root. Sorting is needed because directory
// iteration has no fixed order. A root that does not exist throws, so a call also demands that the
// folder is there.
std::vector<std::string> FilesBelow(const std::string& root)
{
    std::vector<std::string> found;
    for (auto& item : std::filesystem::recursive_directory_iterator(root))
        found.push_back(std::filesystem::relative(item.path(), root).string());
    std::sort(found.begin(), found.end());
    return found;
}

// The names directly in a folder, sorted.
std::vector<std::string> NamesIn(const std::string& folder)
{
    // Does not descend, so a change inside a subfolder leaves this list the same, while a new
    // sibling shows up.
    std::vector<std::string> names;
    for (auto& item : std::filesystem::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(ZipArchive, PasswordArchivesExtractWithEitherEncryption)
{
    // Each method gets its own TempDir, so files from the first round cannot satisfy the checks of
    // the second.
    for (uint16_t method : {uint16_t{ZIP_EM_AES_256}, uint16_t{ZIP_EM_TRAD_PKWARE}}) {
        TempDir dir;
        auto path = dir / "module.zip";
        std::string big(10000, 'z'); // spans several 4096-byte blocks
        MakeArchive(path, {{"content/", ""}, {"content/module.json", "{\"a\":1}"}, {"media/big.bin", big}},
                    "s3cret", method);
        std::string error;
        auto archive = ZipArchive::OpenFile(path, "s3cret", &error);
        ASSERT_TRUE(archive) << error;
        // Three entries but four paths on disk further down: media/ has no entry of its own and
        // must be created for big.bin.
        ASSERT_EQ(archive->Entries().size(), 3u);
        EXPECT_TRUE(archive->Entries()[0].isDirectory);
        // The folder part comes without its trailing slash.
        EXPECT_EQ(archive->Entries()[1].directoryName, "content");
        EXPECT_EQ(archive->Entries()[1].fileName, "module.json");

        auto out = dir / "out";
        auto result = archive->ExtractTo(out);
        ASSERT_TRUE(result.status) << result.status.error();
        EXPECT_EQ(platform::File::ReadAllText(out + "/content/module.json"), "{\"a\":1}");
        EXPECT_EQ(platform::File::ReadAllText(out + "/media/big.bin"), big);
        EXPECT_EQ(FilesBelow(out),
                  (std::vector<std::string>{"content", "content/module.json", "media", "media/big.bin"}));
    }
}

TEST(ZipArchive, WrongOrMissingPasswordIsAnErrorNotGarbage)
{
    TempDir dir;
    auto path = dir / "module.zip";
    MakeArchive(path, {{"a.txt", "hello"}}, "right");
    // The empty string stands for no password. Both rounds extract to the same folder, so the
    // second also shows that a failed run can be repeated there.
    for (const char* password : {"wrong", ""}) {
        std::string error;
        auto archive = ZipArchive::OpenFile(path, password, &error);
        // Opening succeeds even with a wrong password, because zip encryption covers the data of
        // the entries and not their names. The mistake comes to light when data is read.
        ASSERT_TRUE(archive) << error;
        auto result = archive->ExtractTo(dir / "out");
        EXPECT_FALSE(result.status) << password;
        EXPECT_TRUE(result.written.empty());
        EXPECT_FALSE(platform::File::Exists(dir / "out/a.txt"));
        EXPECT_TRUE(FilesBelow(dir / "out").empty()); // no temporary left behind
    }
}

TEST(ZipArchive, HostileEntriesAreRefusedAndNothingLeavesTheFolder)
{
    TempDir dir;
    auto path = dir / "evil.zip";
    // Each name takes another way out: a leading parent step, an absolute path, parent steps after
    // a folder (a/../../y comes down to ../y), backslashes as separators, and a symlink. The
    // backslash name would end inside the folder if resolved, yet it is refused too. The last
    // entry is harmless and must still come out.
    MakeArchive(path, {{"../x", "up"},
                       {"/etc/x", "abs"},
                       {"a/../../y", "up2"},
                       {"back\\..\\z", "bs"},
                       {"link", "/etc/passwd", true},
                       {"ok/fine.txt", "fine"}});
    // Goes through OpenBuffer, so the entry checks are exercised for an archive held in memory as
    // well.
    auto bytes = platform::File::ReadAllBytes(path);
    std::string error;
    auto archive = ZipArchive::OpenBuffer(*bytes, &error);
    ASSERT_TRUE(archive) << error;
    auto out = dir / "deep/out";
    auto result = archive->ExtractTo(out);
    // Refused entries do not fail the extraction as long as one file comes out; the status stays
    // good and the names are reported in `refused`.
    ASSERT_TRUE(result.status) << result.status.error();
    // Names are reported as the archive spells them and in its order, not in a resolved form.
    EXPECT_EQ(result.refused,
              (std::vector<std::string>{"../x", "/etc/x", "a/../../y", "back\\..\\z", "link"}));
    EXPECT_EQ(FilesBelow(out), (std::vector<std::string>{"ok", "ok/fine.txt"}));
    // The target lies one level down so that escapes would be visible: from deep/out, both ../x
    // and a/../../y would land directly in deep.
    EXPECT_EQ(FilesBelow(dir / "deep"), (std::vector<std::string>{"out", "out/ok", "out/ok/fine.txt"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

TEST(ZipArchive, LimitsFailBeforeWritingAndFlattenKeepsLastNames)
{
    TempDir dir;
    auto path = dir / "a.zip";
    // Two files and one folder, 4 + 2 = 6 bytes in total. The folder entry comes last, after the
    // files inside it.
    MakeArchive(path, {{"d/one.txt", "1111"}, {"d/e/two.txt", "22"}, {"d/", ""}});
    auto archive = ZipArchive::OpenFile(path, "", nullptr);
    ASSERT_TRUE(archive);

    // With a limit of 2 this fails only because the folder counts as an entry along with the two
    // files.
    auto tooMany = archive->ExtractTo(dir / "a", {.flatten = false, .maxEntries = 2, .maxTotalBytes = 100});
    EXPECT_FALSE(tooMany.status);
    // Six bytes against a limit of five, with the number of entries well within bounds.
    auto tooBig = archive->ExtractTo(dir / "b", {.flatten = false, .maxEntries = 10, .maxTotalBytes = 5});
    EXPECT_FALSE(tooBig.status);
    // The target folders do not exist either, so the limits must be checked before anything is
    // created.
    EXPECT_FALSE(platform::Directory::Exists(dir / "a"));
    EXPECT_FALSE(platform::Directory::Exists(dir / "b"));

    auto flat = archive->ExtractTo(dir / "flat", {.flatten = true});
    ASSERT_TRUE(flat.status);
    // Flattening drops d/ and d/e/ from the paths, and the folder entry leaves nothing behind.
    EXPECT_EQ(FilesBelow(dir / "flat"), (std::vector<std::string>{"one.txt", "two.txt"}));

    std::string streamed;
    // Entry 0 is d/one.txt, by its place in the archive. The callback appends because data arrives
    // in blocks and a longer entry would call it several times.
    ASSERT_TRUE(archive->ReadEntry(0, [&](std::span<const uint8_t> block) {
        streamed.append(block.begin(), block.end());
        return platform::Status::Ok();
    }));
    EXPECT_EQ(streamed, "1111");
}

TEST(ZipArchive, DamagedArchivesFailToOpen)
{
    std::string error;
    // Starts with the signature of a zip's local header but ends after seven bytes, so there is no
    // central directory to list entries from.
    std::vector<uint8_t> junk{'P', 'K', 3, 4, 0, 0, 1};
    EXPECT_FALSE(ZipArchive::OpenBuffer(junk, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ZipArchive::OpenFile("/nonexistent/a.zip", "pw", &error));
}

TEST(ZipArchive, BombsEmptyArchivesAndFilesInTheClearBesideAPasswordFail)
{
    TempDir dir;
    // 4 << 20 is 4194304 bytes. Zeros deflate to roughly a thousandth of that, which makes a small
    // archive with a very large expansion ratio.
    const std::string zeros(4 << 20, '\0');
    struct Case {
        const char* name;
        std::vector<TestEntry> entries;
        const char* password;
        ZipArchive::ExtractOptions options;
        // A part of the expected message, not the whole of it.
        const char* error; // nullptr: extracts
        std::vector<std::string> refused;
    };
    // The two zero-filled cases differ only in maxExpansionRatio, where 0 turns the check off, so
    // the same data fails once and extracts once. Ten bytes against maxTotalBytes of 4 give the
    // same message as the ratio. In the last case a password is given on opening, so a file that
    // was not encrypted is refused while ok.json still comes out.
    const Case cases[] = {
        {"a bomb by ratio", {{"m/zeros.bin", zeros}}, nullptr, {}, "the most its size allows", {}},
        {"the same with the ratio off",
         {{"m/zeros.bin", zeros}},
         nullptr,
         {.maxExpansionRatio = 0},
         nullptr,
         {}},
        {"over the total",
         {{"a.txt", "0123456789"}},
         nullptr,
         {.maxTotalBytes = 4},
         "the most its size allows",
         {}},
        {"folders only", {{"d/", ""}, {"d/e/", ""}}, nullptr, {}, "holds no file", {}},
        {"everything refused",
         {{"../up", "x"}, {"link", "/etc/passwd", true}},
         nullptr,
         {},
         "was refused",
         {"../up", "link"}},
        {"a file in the clear beside a password",
         {{"ok.json", "{}"}, {"planted.zarvo", "x", false, true}},
         "pw",
         {},
         nullptr,
         {"planted.zarvo"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / ("case" + std::to_string(n) + ".zip");
        // The number goes up only after its second use, so the archive and output folder of a case
        // share it.
        const std::string out = dir / ("out" + std::to_string(n++));
        MakeArchive(path, c.entries, c.password);
        auto archive = ZipArchive::OpenFile(path, c.password ? c.password : "", nullptr);
        ASSERT_TRUE(archive);
        auto result = archive->ExtractTo(out, c.options);
        // Compared before the status is looked at, since refused names are reported for failed
        // extractions too: "everything refused" lists both of its entries.
        EXPECT_EQ(result.refused, c.refused);
        if (!c.error) {
            EXPECT_TRUE(result.status) << result.status.error();
            continue;
        }
        ASSERT_FALSE(result.status);
        EXPECT_NE(result.status.error().find(c.error), std::string::npos) << result.status.error();
        // A failed extraction must not list files as written, even if it had begun on some.
        EXPECT_TRUE(result.written.empty());
    }
}

TEST(ZipArchive, ReplacingAFolderSwapsOnlyAWholeExtraction)
{
    TempDir dir;
    const std::string folder = dir / "tasks";
    std::filesystem::create_directories(folder + "/old");
    std::ofstream(folder + "/old/page.html") << "old";
    auto good = dir / "good.zip";
    MakeArchive(good, {{"new/page.html", "new"}, {"new/style.css", "css"}}, "pw");
    auto bad = dir / "bad.zip";
    MakeArchive(bad, {{"new/page.html", "new"}}, "other");
    auto besides = [&] { return NamesIn(dir.path()); };
    // Taken after both archives are made, so a later difference can only come from a folder the
    // replacement left behind.
    const auto before = besides();

    // A wrong password fails inside the fresh folder: the old content stays whole, nothing is left.
    auto failed = ZipArchive::OpenFile(bad, "pw", nullptr)->ReplaceFolderWith(folder);
    EXPECT_FALSE(failed.status);
    EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{"old", "old/page.html"}));
    EXPECT_EQ(besides(), before);

    auto replaced = ZipArchive::OpenFile(good, "pw", nullptr)->ReplaceFolderWith(folder);
    ASSERT_TRUE(replaced.status) << replaced.status.error();
    // The old folder's content is gone: this is a swap, unlike MergeIntoFolder, which keeps files
    // the archive does not name.
    EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{"new", "new/page.html", "new/style.css"}));
    // The paths name the final folder, not the fresh one the files were first extracted to.
    EXPECT_EQ(replaced.written,
              (std::vector<std::string>{folder + "/new/page.html", folder + "/new/style.css"}));
    EXPECT_EQ(besides(), before) << "no fresh or old folder left beside it";

    // A first extraction has no old folder to set aside.
    auto first = ZipArchive::OpenFile(good, "pw", nullptr)->ReplaceFolderWith(dir / "media/S1");
    ASSERT_TRUE(first.status) << first.status.error();
    // media did not exist before, so the missing parent is created as well. Listing it also shows
    // that no helper folder stays next to S1.
    EXPECT_EQ(FilesBelow(dir / "media"),
              (std::vector<std::string>{"S1", "S1/new", "S1/new/page.html", "S1/new/style.css"}));
}

TEST(ZipArchive, MergingIntoASharedFolderHappensOnlyForAWholeExtraction)
{
    TempDir dir;
    // Two of these files are also in the archive and get new content; other_module.png is not and
    // must survive the merge.
    const std::string folder = dir / "Assets";
    std::filesystem::create_directories(folder + "/aud1_voice");
    std::ofstream(folder + "/other_module.png") << "another module's";
    std::ofstream(folder + "/a1_clip.mp4") << "old clip";
    std::ofstream(folder + "/aud1_voice/line1.ogg") << "old line";
    std::string big(300000, '\0');
    uint32_t x = 3;
    for (auto& c : big) {
        // Unsigned arithmetic wraps at 32 bits, and the fixed seed gives the same bytes on each
        // run. The top byte is used because the low bits of such a generator repeat in short
        // cycles. Noise hardly compresses, so the entry stays large in the archive.
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    auto good = dir / "good.zip";
    MakeArchive(good,
                {{"a1_clip.mp4", "new clip"},
                 {"aud1_voice/line1.ogg", "new line"},
                 {"empty/", ""},
                 {"z_big.bin", big}},
                "pw", ZIP_EM_TRAD_PKWARE);
    // The same archive with a byte of its last entry's data flipped: the first files come out
    // whole before the damage is found.
    auto bytes = *platform::File::ReadAllBytes(good);
    // A copy as text just for find(); the byte is changed in `bytes`, where the offsets are the
    // same.
    std::string text(bytes.begin(), bytes.end());
    auto at = text.find("z_big.bin"); // its local header, just before its data
    ASSERT_NE(at, std::string::npos);
    // Skips the 9 characters of the name and goes 2000 bytes further, well within the entry of
    // some 300000 bytes. The name occurs again in the central directory at the end, but find()
    // returns the first place.
    bytes[at + 9 + 2000] ^= 0x5a;
    auto damaged = dir / "damaged.zip";
    std::ofstream(damaged, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto wrong = dir / "wrong.zip";
    MakeArchive(wrong, {{"a1_clip.mp4", "new clip"}}, "other");
    auto besides = [&] { return NamesIn(dir.path()); };
    const auto before = FilesBelow(folder);
    const auto beside = besides();

    // The two fail at different moments: `damaged` after earlier files have been extracted in
    // full, `wrong` at its first file. In both cases the shared folder must keep its old clip and
    // line.
    for (const auto& archive : {damaged, wrong}) {
        auto failed = ZipArchive::OpenFile(archive, "pw", nullptr)->MergeIntoFolder(folder);
        EXPECT_FALSE(failed.status) << archive;
        EXPECT_EQ(FilesBelow(folder), before) << archive;
        EXPECT_EQ(platform::File::ReadAllText(folder + "/a1_clip.mp4"), "old clip") << archive;
        EXPECT_EQ(platform::File::ReadAllText(folder + "/aud1_voice/line1.ogg"), "old line") << archive;
        EXPECT_EQ(besides(), beside) << archive << ": no fresh folder left beside it";
    }

    auto merged = ZipArchive::OpenFile(good, "pw", nullptr)->MergeIntoFolder(folder);
    ASSERT_TRUE(merged.status) << merged.status.error();
    // Folders without files are merged as well: empty/ appears here.
    EXPECT_EQ(FilesBelow(folder),
              (std::vector<std::string>{"a1_clip.mp4", "aud1_voice", "aud1_voice/line1.ogg", "empty",
                                        "other_module.png", "z_big.bin"}));
    EXPECT_EQ(platform::File::ReadAllText(folder + "/a1_clip.mp4"), "new clip");
    EXPECT_EQ(platform::File::ReadAllText(folder + "/aud1_voice/line1.ogg"), "new line");
    EXPECT_EQ(platform::File::ReadAllText(folder + "/other_module.png"), "another module's");
    EXPECT_EQ(platform::File::ReadAllText(folder + "/z_big.bin"), big);
    // Lists files only, so empty/ is missing although it was created.
    EXPECT_EQ(merged.written,
              (std::vector<std::string>{folder + "/a1_clip.mp4", folder + "/aud1_voice/line1.ogg",
                                        folder + "/z_big.bin"}));
    EXPECT_EQ(besides(), beside);
}

// Traditionally encrypted entries are decrypted by our own reader: stored and deflated data of
// several blocks come out as written, and damage is an error, never garbage.
TEST(ZipArchive, TraditionalEncryptionReadsWholeAndRefusesDamage)
{
    TempDir dir;
    std::string text;
    for (int i = 0; i < 120000; ++i)
        text += "line " + std::to_string(i) + "\n"; // deflates, and spans many blocks
    // Three full blocks and 17 bytes more, so the last read is a short one.
    std::string noise(3 * ZipArchive::BlockSize + 17, '\0');
    uint32_t x = 7;
    for (auto& c : noise) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    auto path = dir / "pkware.zip";
    MakeArchive(path, {{"text.txt", text}, {"noise.bin", noise}, {"empty.txt", ""}}, "s3cret",
                ZIP_EM_TRAD_PKWARE);
    auto archive = ZipArchive::OpenFile(path, "s3cret", nullptr);
    ASSERT_TRUE(archive);
    auto result = archive->ExtractTo(dir / "out");
    ASSERT_TRUE(result.status) << result.status.error();
    EXPECT_EQ(platform::File::ReadAllText(dir / "out/text.txt"), text);
    EXPECT_EQ(platform::File::ReadAllText(dir / "out/noise.bin"), noise);
    // An encrypted entry without data must give an empty file, not an error.
    EXPECT_EQ(platform::File::ReadAllText(dir / "out/empty.txt"), "");

    // A flipped byte inside each entry's data in turn.
    auto bytes = *platform::File::ReadAllBytes(path);
    // Two rounds, each on a fresh copy of the bytes, so that an archive has exactly one flipped
    // bit.
    for (size_t entry = 0; entry < 2; ++entry) {
        auto damaged = bytes;
        // The first entry starts at 0: 30 bytes of fixed local header, 8 for the name text.txt and
        // 12 of encryption header, then 1000 bytes into the data, which is offset 1050 if the
        // header has no extra field. The second round takes the middle of the file.
        size_t offset = entry == 0 ? 30 + 8 + 12 + 1000 : bytes.size() / 2;
        damaged[offset] ^= 0x01;
        auto bad = dir / ("bad" + std::to_string(entry) + ".zip");
        std::ofstream(bad, std::ios::binary)
            .write(reinterpret_cast<const char*>(damaged.data()),
                   static_cast<std::streamsize>(damaged.size()));
        auto opened = ZipArchive::OpenFile(bad, "s3cret", nullptr);
        // The list of entries is still intact, so opening must work and the damage must be found
        // during extraction.
        ASSERT_TRUE(opened) << entry;
        auto out = dir / ("bad-out" + std::to_string(entry));
        EXPECT_FALSE(opened->ExtractTo(out).status) << entry;
    }
}
