#pragma once

#include "engine/render/Sprite.h"
#include "model/content/ContentfulBase.h"
#include "platform/Status.h"
#include "platform/files/File.h"

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::http {
class WebRequest;
}
namespace model {
class MediaPlaceholders;
}

// One media item of the content-management service: its URL, content type, the bytes once
// downloaded and the local file once written.

class ContentfulAsset : public ContentfulBase {
public:
    static constexpr std::string_view WWWResponseHeaderContentTypeKey = "Content-Type";

    ContentfulAsset() = default;
    // Adds the image-service parameters: a PNG asked to convert gets "fm=jpg&q=50", a JPEG "q=50".
    ContentfulAsset(std::string assetUrl, bool needConvertToJpg);

    std::string title;
    // Protocol-relative ("//host/..."); downloads put "https:" in front.
    std::string url;
    std::string fileName;
    std::string contentType;
    // The local file (for an archive, the local folder) once written.
    std::string filePath;

    // A record's lazily built media item: the one it holds, else a new one of a non-empty URL.
    static std::shared_ptr<ContentfulAsset> Lazy(std::shared_ptr<ContentfulAsset>& held,
                                                 const std::string& assetUrl, bool needConvertToJpg);
    // A new media item of a non-empty URL, else none.
    static std::shared_ptr<ContentfulAsset> Make(const std::string& assetUrl, bool needConvertToJpg);

    static std::string ResizeImageAssetUrl(std::string_view assetUrl, int w, int h);
    static std::string ConvertToJpg(std::string_view assetUrl);
    static std::string ReduceQuality(std::string_view assetUrl, int quality);

    // A finished download: its bytes and its "Content-Type" answer header (kept when not empty).
    void SetData(std::span<const uint8_t> bytes, std::string_view contentTypeHeader);
    void SetData(const platform::http::WebRequest& download);
    // Bytes read from a local file: the content type is the path's extension with its dot. The
    // shared form holds the file's bytes once for every record of the file.
    void SetDataV2(std::span<const uint8_t> bytes, std::string path);
    void SetDataV2(std::shared_ptr<const platform::Bytes> bytes, std::string path);
    // A local file whose bytes stay on disk (a conversation project or a face file is read from
    // its path by its reader): the content type is the path's extension, and Bytes() reads the
    // file when asked.
    void SetLocalFile(std::string path);
    // None leaves the held bytes unchanged; records given one file's bytes share them.
    void SetBytes(const std::shared_ptr<const platform::Bytes>& bytes);
    // The held bytes; for a record of a local file that holds none (SetLocalFile), the file's
    // bytes read now, none when it cannot be read. Each call of such a record reads anew.
    std::shared_ptr<const platform::Bytes> Bytes() const;
    // Takes what a record of the same URL has: its local file, content type and bytes (shared,
    // or left on disk as that record leaves them).
    void ShareDataOf(const ContentfulAsset& known);

    // Writes under the URL's file name without its extension.
    platform::Status WriteFile(std::string_view path, const model::MediaPlaceholders* media = nullptr);
    // Writes the held bytes as `path` + `id` + the extension of the content type; an archive is
    // extracted into the folder `path` + `id`. `id` must be one plain file-name component. A
    // record without bytes borrows those the session's `media` hold for its URL.
    platform::Status WriteFile(std::string_view path, std::string_view id,
                               const model::MediaPlaceholders* media = nullptr);
    // WriteFile for a picture the screens go on showing: the file is written off the main loop
    // (the engine's write-behind) and the record keeps its bytes, so it needs no file to draw.
    platform::Status WriteFileBehind(std::string_view path, std::string_view id,
                                     const model::MediaPlaceholders* media = nullptr);
    // Writes into "{path}{subDirName}/" under an id made of the URL's folder and file name.
    platform::Status WriteFileInSubDir(std::string_view path, std::string_view subDirName,
                                       const model::MediaPlaceholders* media = nullptr);

    bool IsImage() const;
    // Whether a content type (or a file extension) names a picture.
    static bool IsImageType(std::string_view contentType);
    // The picture from the held bytes, else from the local file; none (and "Not image" logged)
    // for other content types, and none when nothing decodes.
    std::shared_ptr<engine::Sprite> Sprite() const;
    // The local image file, or none (no file, or not an image).
    std::optional<platform::Bytes> ReadImageFile() const;
    // Extracts the held bytes as a plain zip archive into `filePath`; entries that would leave
    // it are skipped.
    platform::Status DecompressZip();

    // The local path is never taken from content JSON: only this device sets it.
    VOXLA_RECORD(ContentfulAsset, VOXLA_BASE(ContentfulBase), VOXLA_FIELD(title), VOXLA_FIELD(url),
                 VOXLA_FIELD(fileName), VOXLA_FIELD(contentType),
                 VOXLA_FIELD_F(filePath, platform::json::NoJsonRead))

private:
    platform::Status Write(std::string_view path, std::string_view id, const model::MediaPlaceholders* media,
                           bool behind);

    std::shared_ptr<const platform::Bytes> _bytes; // never changed in place, so records may share it
    bool _bytesOnDisk{false};                      // no bytes held: those of filePath are the record's
};
