#include "TempDir.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/zip/ZipArchive.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

using platform::ZipArchive;

namespace {

struct TestEntry {
    std::string name;
    std::string data; // ignored for folders
    bool symlink{false};
};

// Writes an archive with libzip; with a password every file is encrypted by `method`.
void MakeArchive(const std::string& path, const std::vector<TestEntry>& entries,
                 const char* password = nullptr, uint16_t method = ZIP_EM_AES_256)
{
    int code = 0;
    zip* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_TRUE(archive);
    for (auto& entry : entries) {
        zip_int64_t index;
        if (entry.name.back() == '/') {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
            index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        }
        ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
        if (entry.symlink)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             (S_IFLNK | 0777) << 16);
        if (password && entry.name.back() != '/') {
            ASSERT_EQ(zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), method, password), 0)
                << zip_strerror(archive);
        }
    }
    ASSERT_EQ(zip_close(archive), 0);
}

std::vector<std::string> FilesBelow(const std::string& root)
{
    std::vector<std::string> found;
    for (auto& item : std::filesystem::recursive_directory_iterator(root))
        found.push_back(std::filesystem::relative(item.path(), root).string());
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

TEST(ZipArchive, PasswordArchivesExtractWithEitherEncryption)
{
    for (uint16_t method : {uint16_t{ZIP_EM_AES_256}, uint16_t{ZIP_EM_TRAD_PKWARE}}) {
        TempDir dir;
        auto path = dir / "module.zip";
        std::string big(10000, 'z'); // spans several 4096-byte blocks
        MakeArchive(path, {{"content/", ""}, {"content/module.json", "{\"a\":1}"}, {"media/big.bin", big}},
                    "s3cret", method);
        std::string error;
        auto archive = ZipArchive::OpenFile(path, "s3cret", &error);
        ASSERT_TRUE(archive) << error;
        ASSERT_EQ(archive->Entries().size(), 3u);
        EXPECT_TRUE(archive->Entries()[0].isDirectory);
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
    for (const char* password : {"wrong", ""}) {
        std::string error;
        auto archive = ZipArchive::OpenFile(path, password, &error);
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
    MakeArchive(path, {{"../x", "up"},
                       {"/etc/x", "abs"},
                       {"a/../../y", "up2"},
                       {"back\\..\\z", "bs"},
                       {"link", "/etc/passwd", true},
                       {"ok/fine.txt", "fine"}});
    auto bytes = platform::File::ReadAllBytes(path);
    std::string error;
    auto archive = ZipArchive::OpenBuffer(*bytes, &error);
    ASSERT_TRUE(archive) << error;
    auto out = dir / "deep/out";
    auto result = archive->ExtractTo(out);
    ASSERT_TRUE(result.status) << result.status.error();
    EXPECT_EQ(result.refused,
              (std::vector<std::string>{"../x", "/etc/x", "a/../../y", "back\\..\\z", "link"}));
    EXPECT_EQ(FilesBelow(out), (std::vector<std::string>{"ok", "ok/fine.txt"}));
    EXPECT_EQ(FilesBelow(dir / "deep"), (std::vector<std::string>{"out", "out/ok", "out/ok/fine.txt"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

TEST(ZipArchive, LimitsFailBeforeWritingAndFlattenKeepsLastNames)
{
    TempDir dir;
    auto path = dir / "a.zip";
    MakeArchive(path, {{"d/one.txt", "1111"}, {"d/e/two.txt", "22"}, {"d/", ""}});
    auto archive = ZipArchive::OpenFile(path, "", nullptr);
    ASSERT_TRUE(archive);

    auto tooMany = archive->ExtractTo(dir / "a", {.flatten = false, .maxEntries = 2, .maxTotalBytes = 100});
    EXPECT_FALSE(tooMany.status);
    auto tooBig = archive->ExtractTo(dir / "b", {.flatten = false, .maxEntries = 10, .maxTotalBytes = 5});
    EXPECT_FALSE(tooBig.status);
    EXPECT_FALSE(platform::Directory::Exists(dir / "a"));
    EXPECT_FALSE(platform::Directory::Exists(dir / "b"));

    auto flat = archive->ExtractTo(dir / "flat", {.flatten = true});
    ASSERT_TRUE(flat.status);
    EXPECT_EQ(FilesBelow(dir / "flat"), (std::vector<std::string>{"one.txt", "two.txt"}));

    std::string streamed;
    ASSERT_TRUE(archive->ReadEntry(0, [&](std::span<const uint8_t> block) {
        streamed.append(block.begin(), block.end());
        return platform::Status::Ok();
    }));
    EXPECT_EQ(streamed, "1111");
}

TEST(ZipArchive, DamagedArchivesFailToOpen)
{
    std::string error;
    std::vector<uint8_t> junk{'P', 'K', 3, 4, 0, 0, 1};
    EXPECT_FALSE(ZipArchive::OpenBuffer(junk, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ZipArchive::OpenFile("/nonexistent/a.zip", "pw", &error));
}
