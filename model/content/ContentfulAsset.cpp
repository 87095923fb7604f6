/*
 * Carries a media item from URL to picture: setters fill in bytes, content type or local path, the
 * write methods store the content locally, and Sprite or Bytes give it back. At any time a record
 * holds its bytes, leaves them on disk at filePath (_bytesOnDisk), or has neither. The content
 * type must be set before a write, because Write picks the file extension, or unpacking, from it.
 * Byte buffers are replaced and never edited, so several records can point at one.
 */
#include "model/content/ContentfulAsset.h"

#include "engine/Debug.h"
#include "foundation/TextureHelper.h"
#include "model/content/FileHelper.h"
#include "model/content/MediaPlaceholders.h"
#include "platform/files/Directory.h"
#include "platform/files/Path.h"
#include "platform/http/WebRequest.h"
#include "platform/zip/ZipArchive.h"

#include <array>
#include <utility>

namespace {

// Lets parameters be chained: "//h/a.png" gets "?fm=jpg" first, and the next call finds that "?"
// and appends "&q=50".
std::string_view Separator(std::string_view assetUrl)
{
    return assetUrl.find('?') != std::string_view::npos ? "&" : "?";
}

// The size test comes first because the unsigned subtraction would wrap for a text shorter than
// the suffix.
bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

struct LocalName {
    std::string_view contentTypePart;
    std::string_view extension;
};

// The first entry whose text the content type contains decides the file's extension.
constexpr std::array LocalNames{
    LocalName{"png", ".png"},       LocalName{"jpeg", ".jpg"},
    LocalName{"mp4", ".mp4"},       LocalName{"video/x-msvideo", ".avi"},
    LocalName{"pdf", ".pdf"},       LocalName{"text/xml", ".xml"},
    LocalName{"audio/ogg", ".ogg"},
};

// Null when the file cannot be read, which callers treat the same as having no bytes.
std::shared_ptr<const platform::Bytes> ReadShared(const std::string& path)
{
    auto bytes = platform::File::ReadAllBytes(path);
    return bytes ? std::make_shared<const platform::Bytes>(std::move(*bytes)) : nullptr;
}

} // namespace

// Looks only at the last characters, case-sensitively: "//h/a.png" with conversion becomes
// "//h/a.png?fm=jpg&q=50", while "//h/a.png?w=5" stays as it is. The extended text is what url
// keeps, so it is also the key Write uses to look the item up in the media map.
ContentfulAsset::ContentfulAsset(std::string assetUrl, bool needConvertToJpg) : url{std::move(assetUrl)}
{
    if (EndsWith(url, "png") && needConvertToJpg)
        url = ReduceQuality(ConvertToJpg(url), 50);
    else if (EndsWith(url, "jpg"))
        url = ReduceQuality(url, 50);
}

// The new item is stored through the reference, so later calls return it and ignore their URL. An
// empty URL leaves `held` null, and the next call tries again.
std::shared_ptr<ContentfulAsset> ContentfulAsset::Lazy(std::shared_ptr<ContentfulAsset>& held,
                                                       const std::string& assetUrl, bool needConvertToJpg)
{
    if (!held)
        held = Make(assetUrl, needConvertToJpg);
    return held;
}

std::shared_ptr<ContentfulAsset> ContentfulAsset::Make(const std::string& assetUrl, bool needConvertToJpg)
{
    if (assetUrl.empty())
        return nullptr;
    return std::make_shared<ContentfulAsset>(assetUrl, needConvertToJpg);
}

std::string ContentfulAsset::ResizeImageAssetUrl(std::string_view assetUrl, int w, int h)
{
    return std::string{assetUrl} + std::string{Separator(assetUrl)} + "w=" + std::to_string(w) +
           "&h=" + std::to_string(h);
}

std::string ContentfulAsset::ConvertToJpg(std::string_view assetUrl)
{
    return std::string{assetUrl} + std::string{Separator(assetUrl)} + "fm=jpg";
}

std::string ContentfulAsset::ReduceQuality(std::string_view assetUrl, int quality)
{
    return std::string{assetUrl} + std::string{Separator(assetUrl)} + "q=" + std::to_string(quality);
}

// Copies the span, so the caller's buffer may go afterwards. An empty span still makes a buffer,
// which counts as held bytes, and filePath is left alone.
void ContentfulAsset::SetData(std::span<const uint8_t> bytes, std::string_view contentTypeHeader)
{
    _bytes = std::make_shared<const platform::Bytes>(bytes.begin(), bytes.end());
    _bytesOnDisk = false;
    if (!contentTypeHeader.empty())
        contentType = std::string{contentTypeHeader};
}

void ContentfulAsset::SetData(const platform::http::WebRequest& download)
{
    // A missing header becomes an empty view, which keeps the content type already set.
    auto header = download.GetResponseHeader(WWWResponseHeaderContentTypeKey);
    SetData(download.data(), header ? std::string_view{*header} : std::string_view{});
}

void ContentfulAsset::SetDataV2(std::span<const uint8_t> bytes, std::string path)
{
    SetDataV2(std::make_shared<const platform::Bytes>(bytes.begin(), bytes.end()), std::move(path));
}

void ContentfulAsset::SetDataV2(std::shared_ptr<const platform::Bytes> bytes, std::string path)
{
    _bytes = std::move(bytes);
    _bytesOnDisk = false;
    // Has to be read before the next line moves `path` away.
    contentType = platform::Path::GetExtension(path);
    filePath = std::move(path);
}

void ContentfulAsset::SetLocalFile(std::string path)
{
    // Old bytes must go, or Bytes() would return them in place of the new file's content.
    _bytes.reset();
    _bytesOnDisk = true;
    contentType = platform::Path::GetExtension(path);
    filePath = std::move(path);
}

void ContentfulAsset::SetBytes(const std::shared_ptr<const platform::Bytes>& bytes)
{
    if (bytes) {
        _bytes = bytes;
        _bytesOnDisk = false;
    }
}

std::shared_ptr<const platform::Bytes> ContentfulAsset::Bytes() const
{
    // Held bytes win over the file. With neither bytes nor a usable path this returns the null
    // pointer.
    if (_bytes || !_bytesOnDisk || filePath.empty())
        return _bytes;
    return ReadShared(filePath);
}

void ContentfulAsset::ShareDataOf(const ContentfulAsset& known)
{
    if (&known == this)
        return;
    filePath = known.filePath;
    contentType = known.contentType;
    // A record that was written and then released its bytes has none to give; in that case this
    // one keeps what it holds and takes over only the path and type.
    if (known._bytes || known._bytesOnDisk) {
        _bytes = known._bytes;
        _bytesOnDisk = known._bytesOnDisk;
    }
}

platform::Status ContentfulAsset::WriteFile(std::string_view path, const model::MediaPlaceholders* media)
{
    return WriteFile(path, platform::Path::GetFileNameWithoutExtension(url), media);
}

platform::Status ContentfulAsset::WriteFile(std::string_view path, std::string_view id,
                                            const model::MediaPlaceholders* media)
{
    return Write(path, id, media, false);
}

platform::Status ContentfulAsset::WriteFileBehind(std::string_view path, std::string_view id,
                                                  const model::MediaPlaceholders* media)
{
    return Write(path, id, media, true);
}

// Common path of the blocking and the write-behind form: settle filePath from the content type,
// find the bytes, then write. `id` is appended directly to `path`, so `path` must end with its
// separator.
platform::Status ContentfulAsset::Write(std::string_view path, std::string_view id,
                                        const model::MediaPlaceholders* media, bool behind)
{
    // The id comes from a URL or the backend: as one plain component appended to the folder
    // text it cannot climb out of it.
    if (!platform::Path::IsSafeComponent(id))
        return platform::Status::Fail("Refused media file name \"" + std::string{id} + "\" for " + url);
    if (auto status = platform::Directory::Create(path); !status)
        return status;

    // Saved before filePath is changed below, since a record with its bytes on disk still has to
    // read them from the old place.
    const std::string source = filePath;
    std::string target = std::string{path} + std::string{id};
    const LocalName* local = nullptr;
    for (auto& candidate : LocalNames) {
        if (Contains(contentType, candidate.contentTypePart)) {
            local = &candidate;
            break;
        }
    }
    if (!local) {
        // Reached only when no table entry matched. The target has no extension because it names a
        // folder.
        if (Contains(contentType, "application/zip")) {
            filePath = target;
            // An archive keeps its bytes: other records of the URL may extract it again.
            return _bytes ? DecompressZip() : platform::Status::Ok();
        }
        // Not an abort: filePath keeps its earlier value, and if that is empty the checks below
        // write nothing.
        engine::Debug::LogWarning("Not yet supported writing to file for this file type: " + contentType);
    } else {
        filePath = target + std::string{local->extension};
    }

    // A record whose bytes are its file's reads them from where they lie; one already at the
    // target is left as it is.
    const bool alreadyThere = _bytesOnDisk && source == filePath;
    std::shared_ptr<const platform::Bytes> bytes = _bytes;
    if (!bytes && _bytesOnDisk && !alreadyThere)
        bytes = ReadShared(source);
    // Last source, after the record's own bytes and its old file. The map may hold this very
    // record, which has nothing to lend itself.
    if (!bytes && !alreadyThere && media) {
        if (auto existing = media->GetExisting(url); existing && existing.get() != this)
            bytes = existing->Bytes();
    }
    platform::Status result = platform::Status::Ok();
    if (behind && !filePath.empty() && bytes) {
        // Success here can mean queued rather than written. The shared pointer keeps the buffer
        // alive until the write is done.
        if (!FileHelper::WriteBinaryFileBehind(filePath, bytes))
            result = platform::Status::Fail("Cannot write media file " + filePath);
        // Borrowed or freshly read bytes are kept too, even after a failed write, so the picture
        // can still be drawn.
        _bytes = std::move(bytes);
        _bytesOnDisk = false;
        return result;
    }
    // Having no buffer writes nothing and counts as success, whereas an empty buffer is refused by
    // WriteBinaryFile and fails.
    if (!filePath.empty() && bytes && !FileHelper::WriteBinaryFile(filePath, *bytes))
        result = platform::Status::Fail("Cannot write media file " + filePath);
    // Memory is released here; from now on Sprite reads filePath, and Bytes() returns none because
    // the disk flag is off.
    _bytes.reset();
    _bytesOnDisk = false;
    return result;
}

platform::Status ContentfulAsset::WriteFileInSubDir(std::string_view path, std::string_view subDirName,
                                                    const model::MediaPlaceholders* media)
{
    if (!platform::Path::IsSafeComponent(subDirName))
        return platform::Status::Fail("Refused media folder name \"" + std::string{subDirName} + "\"");
    std::string folder = std::string{path} + std::string{subDirName} + "/";
    if (auto status = platform::Directory::Create(folder); !status)
        return status;
    // The URL's folder goes into the name, so "x/y" with file "a" gives "x_y_a". Without it, equal
    // file names from different folders would collide, and the second would be skipped as already
    // present.
    std::string directory = platform::Path::GetDirectoryName(url);
    for (char& c : directory) {
        if (c == '/' || c == '\\')
            c = '_';
    }
    return WriteFile(folder, directory + "_" + platform::Path::GetFileNameWithoutExtension(url), media);
}

bool ContentfulAsset::IsImage() const
{
    return IsImageType(contentType);
}

// Accepts both forms contentType can take: a header such as "image/jpeg" and an extension such as
// ".jpg".
bool ContentfulAsset::IsImageType(std::string_view type)
{
    return Contains(type, "png") || Contains(type, "jpeg") || Contains(type, "jpg") ||
           Contains(type, "image");
}

std::shared_ptr<engine::Sprite> ContentfulAsset::Sprite() const
{
    if (!IsImage()) {
        engine::Debug::Log("Not image");
        return nullptr;
    }
    // Held bytes avoid a disk read and also work while a write-behind file is not there yet.
    if (_bytes)
        return TextureHelper::ToSprite(*_bytes);
    auto bytes = ReadImageFile();
    return bytes ? TextureHelper::ToSprite(*bytes) : nullptr;
}

std::optional<platform::Bytes> ContentfulAsset::ReadImageFile() const
{
    // Tested before the type, so a record with no file returns quietly without the warning.
    if (filePath.empty() || !platform::File::Exists(filePath))
        return std::nullopt;
    if (!IsImage()) {
        engine::Debug::LogWarning("Not yet supported writing to file for this file type: " + contentType);
        return std::nullopt;
    }
    return FileHelper::ReadBinaryFile(filePath);
}

// filePath must already name the target folder; Write sets it just before calling. The held bytes
// are only read.
platform::Status ContentfulAsset::DecompressZip()
{
    if (!_bytes)
        return platform::Status::Fail("No archive bytes for " + url);
    std::string error;
    auto archive = platform::ZipArchive::OpenBuffer(*_bytes, &error);
    if (!archive)
        return platform::Status::Fail("Cannot read the media archive " + url + ": " + error);
    // Nothing to show from it: no folder is made, so the next start fetches it again.
    if (archive->Entries().empty())
        return platform::Status::Fail("The media archive " + url + " holds nothing");
    // Unpacked beside its place and moved in whole: an entry that fails part way (a size that
    // lies, a damaged block) leaves no half folder that a later start would take as the medium.
    auto result = archive->ReplaceFolderWith(filePath);
    // Refused entries are just logged; whether the call succeeded is decided by the status alone.
    for (auto& refused : result.refused)
        engine::Debug::LogWarning("Skipped archive entry outside its folder: " + refused);
    return result.status;
}
