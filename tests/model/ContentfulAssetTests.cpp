/*
 * Checks how a ContentfulAsset turns downloaded or local media into files and sprites. Most tests
 * follow one path: SetData gives a record bytes and a content type, WriteFile picks a name and
 * extension and writes below a scratch folder, and the test then looks at the return value,
 * filePath, Bytes() and the files on disk. Those four are checked separately because they can
 * disagree: a write may return true and still create no file. Other tests let records share data
 * through MediaPlaceholders or a local file, and feed in archives built or altered in memory.
 */
#include "engine/Debug.h"
#include "foundation/TextureHelper.h"
#include "model/content/ContentfulAsset.h"
#include "model/content/FileHelper.h"
#include "model/content/MediaPlaceholders.h"
#include "platform/files/Directory.h"
#include "platform/files/File.h"
#include "platform/json/JsonRecord.h"
#include "services/DictionaryExtensions.h"
#include "tests/platform/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

platform::Bytes BytesOf(std::string_view text)
{
    return platform::Bytes{text.begin(), text.end()};
}

// An unreadable file gives a marker text, so a failed comparison shows that the file is absent
// instead of dereferencing an empty optional.
std::string TextOf(const std::string& path)
{
    return platform::File::ReadAllText(path).value_or("<missing>");
}

// Lists folders as well as files, with paths relative to root, so a leftover empty folder is
// noticed too.
std::vector<std::string> FilesBelow(const std::string& root)
{
    std::vector<std::string> found;
    for (auto& item : std::filesystem::recursive_directory_iterator(root))
        found.push_back(std::filesystem::relative(item.path(), root).string());
    // Directory iteration has no defined order; sorting lets callers compare against a fixed list.
    std::sort(found.begin(), found.end());
    return found;
}

// A plain archive in memory; names ending in '/' are folder entries.
platform::Bytes MakeZip(const std::vector<std::pair<std::string, std::string>>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // The archive takes over the source when it opens and releases it on close. The extra
    // reference keeps the buffer alive so the finished bytes can be read after zip_close;
    // zip_source_free below gives it back.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    EXPECT_TRUE(archive);
    for (auto& [name, data] : entries) {
        if (name.back() == '/') {
            zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The last argument 0 leaves the data with the caller and libzip does not copy it, so
            // the strings in entries must live until zip_close has read them.
            zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
            EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
        }
    }
    // Entries are only compressed and written to the buffer here, so its size cannot be taken any
    // earlier.
    EXPECT_EQ(zip_close(archive), 0);
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    auto size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    platform::Bytes bytes(static_cast<size_t>(size));
    zip_source_read(buffer, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder. The
// path ends in '/' because the expected paths are formed by appending a file name directly.
class ContentfulAssetTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string folder() const { return dir.path() + "/"; }
};

} // namespace

TEST(ContentfulAssetUrl, ImageServiceParameters)
{
    struct Case {
        const char* url;
        bool convert;
        const char* expected;
    } cases[] = {
        {"//img/a/b.jpg", false, "//img/a/b.jpg?q=50"},
        {"//img/a/b.jpg", true, "//img/a/b.jpg?q=50"},
        {"//img/a/b.jpg?w=10", true, "//img/a/b.jpg?w=10"},
        {"//img/a/b.png", true, "//img/a/b.png?fm=jpg&q=50"},
        {"//img/a/b.png", false, "//img/a/b.png"},
        {"//img/a/b.png?w=3&h=4&x=png", true, "//img/a/b.png?w=3&h=4&x=png&fm=jpg&q=50"},
        {"//files/a/doc.pdf", true, "//files/a/doc.pdf"},
        {"", true, ""},
    };
    // A jpg gets q=50 whatever the convert flag says, but only if it has no query yet. A png
    // changes only when convert is set, and its parameters then join an existing query with '&':
    // "b.png?w=3&h=4&x=png" gains "&fm=jpg&q=50". Other types and an empty URL pass through
    // unchanged.
    for (auto& c : cases)
        EXPECT_EQ(ContentfulAsset(c.url, c.convert).url, c.expected) << c.url << " convert " << c.convert;

    // The first parameter is joined with '?' or '&' depending on whether the URL already has a
    // query.
    EXPECT_EQ(ContentfulAsset::ResizeImageAssetUrl("//img/badge.png", 120, 80), "//img/badge.png?w=120&h=80");
    EXPECT_EQ(ContentfulAsset::ResizeImageAssetUrl("//img/badge.png?fm=jpg", 1, 2),
              "//img/badge.png?fm=jpg&w=1&h=2");
    EXPECT_EQ(ContentfulAsset::ReduceQuality("//i/x?a=1", 30), "//i/x?a=1&q=30");
}

TEST_F(ContentfulAssetTest, WriteFileNamesTheFileByContentType)
{
    struct Case {
        const char* contentType;
        const char* name;
    } cases[] = {
        {"image/png", "b.png"},
        {"image/jpeg", "b.jpg"},
        {"video/mp4", "b.mp4"},
        {"video/x-msvideo", "b.avi"},
        {"application/pdf", "b.pdf"},
        {"text/xml; charset=utf-8", "b.xml"},
        {"audio/ogg", "b.ogg"},
        // The first match decides: "png" is tested before "pdf".
        {"application/x-png-pdf", "b.png"},
    };
    for (auto& c : cases) {
        TempDir out;
        // The URL says .jpg in every case, so the expected extensions can only come from the
        // content type.
        ContentfulAsset asset{"//img/space/b.jpg", false};
        asset.SetData(BytesOf("data"), c.contentType);
        ASSERT_TRUE(asset.WriteFile(out.path() + "/", "b")) << c.contentType;
        // c.name + 1 skips the leading 'b': "b.png" becomes ".png", which is appended to the "/b"
        // path.
        EXPECT_EQ(asset.filePath, out.path() + "/b" + (c.name + 1)) << c.contentType;
        EXPECT_EQ(TextOf(out.path() + "/" + c.name), "data") << c.contentType;
        EXPECT_FALSE(asset.Bytes()) << "a typed file drops its bytes";
    }
}

TEST_F(ContentfulAssetTest, AWrittenMediaFileIsNeverOverwritten)
{
    ContentfulAsset first{"//img/space/b.jpg", false};
    first.SetData(BytesOf("first"), "image/jpeg");
    ASSERT_TRUE(first.WriteFile(folder()));
    EXPECT_EQ(first.filePath, folder() + "b.jpg");

    // Capturing starts after the first write, so its log line cannot be mistaken for one from the
    // second.
    engine::LogCapture log;
    ContentfulAsset second{"//other/b.jpg", false};
    second.SetData(BytesOf("second"), "image/jpeg");
    // Finding the name taken counts as success: the record points at the existing file, although
    // that holds the bytes of another URL. The name comes from the last part of the URL, so both
    // records map to "b.jpg".
    ASSERT_TRUE(second.WriteFile(folder()));
    EXPECT_EQ(second.filePath, folder() + "b.jpg");
    EXPECT_EQ(TextOf(folder() + "b.jpg"), "first");
    EXPECT_FALSE(log.Contains(engine::LogType::Log, "Write asset file"));
}

TEST_F(ContentfulAssetTest, UnsupportedTypeIsLoggedAndDropsItsBytes)
{
    engine::LogCapture log;
    ContentfulAsset asset{"//files/notes.txt", false};
    asset.SetData(BytesOf("text"), "text/plain");
    // The result is true even though nothing was written. A caller learns that there is no file
    // from the empty filePath, not from the return value.
    EXPECT_TRUE(asset.WriteFile(folder(), "notes"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "Not yet supported writing to file for this file type: text/plain"));
    EXPECT_TRUE(asset.filePath.empty());
    EXPECT_FALSE(asset.Bytes());
    EXPECT_TRUE(FilesBelow(dir.path()).empty());
}

TEST_F(ContentfulAssetTest, ARecordWithoutBytesBorrowsThoseOfItsUrlFromTheMap)
{
    auto downloaded = std::make_shared<ContentfulAsset>("//img/x/pic.png", false);
    downloaded->SetData(BytesOf("png bytes"), "image/png");
    model::MediaPlaceholders media;
    media.Set(downloaded->url, downloaded);
    EXPECT_EQ(media.GetExisting("//img/x/pic.png"), downloaded);

    ContentfulAsset other{"//img/x/pic.png", false};
    // This record has a type of its own but no bytes; the lookup in the map goes by its URL.
    other.contentType = "image/png";
    ASSERT_TRUE(other.WriteFile(folder(), &media));
    EXPECT_EQ(TextOf(folder() + "pic.png"), "png bytes");

    media.Clear();
    EXPECT_EQ(media.GetExisting("//img/x/pic.png"), nullptr);
}

TEST_F(ContentfulAssetTest, WriteFileInSubDirNamesByTheUrlFolder)
{
    ContentfulAsset asset{"//images.host/space/abc/pic.png", false};
    asset.SetData(BytesOf("p"), "image/png");
    ASSERT_TRUE(asset.WriteFileInSubDir(folder(), "12"));
    // Each '/' of the URL becomes '_', so the two leading slashes give "__". Files with the same
    // last name but different URL folders therefore stay apart. The folder "12" did not exist
    // before and is made by the write.
    EXPECT_EQ(asset.filePath, folder() + "12/__images.host_space_abc_pic.png");
    EXPECT_EQ(TextOf(asset.filePath), "p");
}

TEST_F(ContentfulAssetTest, NamesFromOutsideCannotLeaveTheFolder)
{
    ContentfulAsset asset{"//img/pic.png", false};
    asset.SetData(BytesOf("p"), "image/png");
    // An id must be a single plain name: parent steps, separators and the empty string are
    // refused. One asset serves all the attempts, which works because a refusal leaves its bytes
    // in place.
    for (const char* id : {"..", "../up", "a/b", ""})
        EXPECT_FALSE(asset.WriteFile(folder(), id)) << id;
    EXPECT_FALSE(asset.WriteFileInSubDir(folder(), ".."));
    EXPECT_FALSE(asset.WriteFileInSubDir(folder(), "x/../../y"));
    EXPECT_TRUE(FilesBelow(dir.path()).empty());
    EXPECT_TRUE(asset.Bytes()) << "a refused write keeps the bytes";
}

TEST_F(ContentfulAssetTest, ZipMediaExtractsInsideItsFolderAndKeepsItsBytes)
{
    ContentfulAsset asset{"//files/space/pages.zip", false};
    // Both "../evil.txt" and "x/../../evil2.txt" resolve to the folder that holds "pages". They
    // are skipped without failing the write, and the remaining entries are still extracted.
    asset.SetData(MakeZip({{"x/y.txt", "inner"},
                           {"z/", ""},
                           {"top.txt", "top"},
                           {"../evil.txt", "no"},
                           {"x/../../evil2.txt", "no"}}),
                  "application/zip");
    ASSERT_TRUE(asset.WriteFile(folder(), "pages"));
    EXPECT_EQ(asset.filePath, folder() + "pages");
    // Unlike a single typed file, an archive keeps its bytes after the write.
    EXPECT_TRUE(asset.Bytes());
    EXPECT_EQ(TextOf(folder() + "pages/x/y.txt"), "inner");
    EXPECT_EQ(TextOf(folder() + "pages/top.txt"), "top");
    EXPECT_TRUE(platform::Directory::Exists(folder() + "pages/z"));
    // The listing starts one level above "pages", where the skipped entries would have landed, so
    // an exact match shows that they were not written.
    EXPECT_EQ(FilesBelow(dir.path()),
              (std::vector<std::string>{"pages", "pages/top.txt", "pages/x", "pages/x/y.txt", "pages/z"}));
}

TEST_F(ContentfulAssetTest, ADamagedOrEmptyArchiveReportsAnErrorAndLeavesNoFolder)
{
    // An empty archive is its end record alone.
    const std::string empty = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    // The second input is a well-formed archive of 4 + 18 = 22 bytes with no entries. It is
    // refused like the 9 bytes that are no archive at all.
    for (const std::string& bytes : {std::string("not a zip"), empty}) {
        ContentfulAsset asset{"//files/broken.zip", false};
        asset.SetData(BytesOf(bytes), "application/zip");
        EXPECT_FALSE(asset.WriteFile(folder(), "broken")) << bytes.size();
        EXPECT_FALSE(std::filesystem::exists(folder() + "broken")) << bytes.size();
    }
}

TEST_F(ContentfulAssetTest, AnArchiveWhoseEntryLiesAboutItsSizeLeavesNoFolder)
{
    // Its one entry's sizes, in the local header and the central directory, claim another size
    // than the data holds: the extraction fails once the data says otherwise.
    for (uint32_t claimed : {10u, 0xFFFFFF00u}) {
        // The entry really holds 100000 bytes, so the claims cover both directions: 10 is too
        // small and 0xFFFFFF00 far too large.
        platform::Bytes bytes = MakeZip({{"payload.bin", std::string(100000, 'y')}});
        // Overwrites four bytes at an offset from the first match of the signature, lowest byte
        // first as zip stores numbers: 10 becomes 0A 00 00 00. The archive has one entry, so the
        // first match is the right record.
        auto patch = [&](std::string_view signature, size_t offset) {
            auto at = std::search(bytes.begin(), bytes.end(), signature.begin(), signature.end());
            ASSERT_NE(at, bytes.end());
            for (size_t i = 0; i < 4; ++i)
                at[offset + i] = static_cast<uint8_t>(claimed >> (8 * i));
        };
        // The uncompressed size sits at offset 24 in a central directory record and at 22 in a
        // local header. Both get the same claim, so the two records agree with each other and only
        // the data contradicts them.
        patch(std::string_view{"PK\x01\x02", 4}, 24);
        patch(std::string_view{"PK\x03\x04", 4}, 22);
        ContentfulAsset asset{"//sp/task0cards/h10/cards.zip", false};
        asset.SetData(std::move(bytes), "application/zip");
        EXPECT_FALSE(asset.WriteFile(folder(), "cards")) << claimed;
        // Extraction may already have produced output when the mismatch shows, so the failure has
        // to remove the folder along with its contents.
        EXPECT_EQ(FilesBelow(dir.path()), std::vector<std::string>{}) << claimed;
    }
}

TEST_F(ContentfulAssetTest, LocalFilesAndImages)
{
    std::string path = folder() + "icon.png";
    ASSERT_TRUE(platform::File::WriteAllBytes(path, BytesOf("img")));
    ContentfulAsset asset;
    asset.SetDataV2(BytesOf("img"), path);
    EXPECT_EQ(asset.contentType, ".png");
    EXPECT_EQ(asset.filePath, path);
    EXPECT_EQ(asset.ReadImageFile(), BytesOf("img"));

    ContentfulAsset video;
    video.contentType = "video/mp4";
    // The path leads to an existing file, so the refusal can only come from the video type.
    video.filePath = path;
    EXPECT_FALSE(video.ReadImageFile());

    ContentfulAsset missing;
    missing.contentType = "image/png";
    missing.filePath = folder() + "none.png";
    EXPECT_FALSE(missing.ReadImageFile());

    EXPECT_FALSE(FileHelper::ReadBinaryFile(folder() + "none.png"));
    // Empty data counts as a failure and does not leave an empty file behind.
    EXPECT_FALSE(FileHelper::WriteBinaryFile(folder() + "empty.bin", {}));
    EXPECT_FALSE(platform::File::Exists(folder() + "empty.bin"));
}

// A conversation project or a face file is read from its path by its reader: its records keep
// none of its bytes and read the file whenever they are asked for them.
TEST_F(ContentfulAssetTest, ALocalFileLeftOnDiskIsReadWhenAsked)
{
    auto text = [](const std::shared_ptr<const platform::Bytes>& bytes) {
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
    };
    std::string path = folder() + "call.xml";
    ASSERT_TRUE(platform::File::WriteAllText(path, "<first/>"));
    auto asset = std::make_shared<ContentfulAsset>("//m/space/call.xml", false);
    asset->SetLocalFile(path);
    EXPECT_EQ(asset->contentType, ".xml");
    EXPECT_EQ(asset->filePath, path);
    EXPECT_EQ(text(asset->Bytes()), "<first/>");
    ASSERT_TRUE(platform::File::WriteAllText(path, "<second/>"));
    EXPECT_EQ(text(asset->Bytes()), "<second/>") << "no copy of the first bytes is held";

    // Another record of the URL shares the file, and a record without bytes written through the
    // session's media copies it.
    ContentfulAsset shared;
    // The sharing record takes over the path, not a copy of the text, so it sees the rewritten
    // file as well.
    shared.ShareDataOf(*asset);
    EXPECT_EQ(shared.filePath, path);
    EXPECT_EQ(text(shared.Bytes()), "<second/>");
    model::MediaPlaceholders media;
    media.Set(asset->url, asset);
    TempDir out;
    ContentfulAsset copy{"//m/space/call.xml", false};
    copy.contentType = "text/xml";
    ASSERT_TRUE(copy.WriteFile(out.path() + "/", "call", &media));
    EXPECT_EQ(TextOf(out.path() + "/call.xml"), "<second/>");

    // Written to another folder, the record moves there and holds nothing.
    ContentfulAsset moved;
    moved.SetLocalFile(path);
    moved.contentType = "text/xml";
    ASSERT_TRUE(moved.WriteFile(out.path() + "/", "moved"));
    EXPECT_EQ(TextOf(out.path() + "/moved.xml"), "<second/>");
    // The new file exists, yet Bytes() is null: reading on demand belongs to a file set with
    // SetLocalFile, and a filePath left by WriteFile does not bring it back.
    EXPECT_FALSE(moved.Bytes());

    ASSERT_TRUE(platform::File::Delete(path));
    EXPECT_FALSE(asset->Bytes());
    EXPECT_FALSE(shared.Bytes());
}

TEST_F(ContentfulAssetTest, BackendDataCannotSetTheLocalPath)
{
    ContentfulAsset asset;
    ASSERT_TRUE(platform::json::JsonRecord::Parse(
        R"({"contentfulId":"b1","Title":"Brief","URL":"//f/brief.pdf","fileName":"brief.pdf",
            "contentType":"application/pdf","filePath":"/etc/passwd"})",
        asset));
    EXPECT_EQ(asset.ContentfulId, "b1");
    EXPECT_EQ(asset.title, "Brief");
    EXPECT_EQ(asset.url, "//f/brief.pdf");
    EXPECT_EQ(asset.contentType, "application/pdf");
    // The path in the JSON is ignored while the other fields are filled. ReadImageFile and Sprite
    // open whatever filePath names, so only local code may set it.
    EXPECT_TRUE(asset.filePath.empty());
}

TEST(DictionaryExtensions, GroupsRecordsByUrl)
{
    DictionaryExtensions::AssetsByUrl map;
    auto a = std::make_shared<ContentfulAsset>("//x/a.png", false);
    auto b = std::make_shared<ContentfulAsset>("//x/a.png", false);
    auto c = std::make_shared<ContentfulAsset>("//x/c.png", false);
    DictionaryExtensions::AddContentfulAsset(map, a);
    std::vector<std::shared_ptr<ContentfulAsset>> list{b, c};
    DictionaryExtensions::AddContentfulAssets(map, &list);
    DictionaryExtensions::AddContentfulAssets(map, nullptr);
    // Records are compared by pointer: a and b share a URL but are both kept, in the order they
    // were added. The null list before this adds nothing.
    EXPECT_EQ(map["//x/a.png"], (std::vector<std::shared_ptr<ContentfulAsset>>{a, b}));
    EXPECT_EQ(map["//x/c.png"].size(), 1u);

    std::map<int, int> unique;
    DictionaryExtensions::AddUniqueElement(unique, 1, 10);
    DictionaryExtensions::AddUniqueElement(unique, 1, 20);
    // The first value for a key stays; adding 20 under the same key has no effect.
    EXPECT_EQ(unique[1], 10);
}

TEST_F(ContentfulAssetTest, SpritesFromHeldBytesOrTheLocalFile)
{
    std::string path = folder() + "pixel.png";
    // A real encoded image is needed here, because Sprite decodes the bytes.
    ASSERT_TRUE(TextureHelper::Save(*TextureHelper::GetTransparentPixel(), path));
    auto png = platform::File::ReadAllBytes(path);
    ASSERT_TRUE(png);

    ContentfulAsset held{"//img/pixel.png", false};
    held.SetData(*png, "image/png");
    EXPECT_TRUE(held.Sprite());

    ContentfulAsset written;
    written.contentType = "image/png";
    written.filePath = path;
    EXPECT_TRUE(written.Sprite());

    engine::LogCapture log;
    ContentfulAsset pdf;
    // The bytes are a valid png, so this shows that the content type alone rules a sprite out.
    pdf.SetData(*png, "application/pdf");
    EXPECT_FALSE(pdf.Sprite());
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Not image"));

    ContentfulAsset garbage;
    // Here the type is accepted and decoding fails, which gives a null sprite.
    garbage.SetData(BytesOf("not a picture"), "image/jpeg");
    EXPECT_FALSE(garbage.Sprite());
}
