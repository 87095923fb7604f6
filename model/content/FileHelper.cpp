/*
 * Reads and writes whole media files, treating a file already at the path as finished and never
 * comparing its content. The write-behind form queues the bytes with the current writer, or writes
 * at once when there is none.
 */
#include "model/content/FileHelper.h"

#include "engine/Debug.h"
#include "platform/files/WriteBehind.h"

std::optional<platform::Bytes> FileHelper::ReadBinaryFile(std::string_view filePath)
{
    if (!platform::File::Exists(filePath))
        return std::nullopt;
    return platform::File::ReadAllBytes(filePath);
}

bool FileHelper::WriteBinaryFile(std::string_view filePath, std::span<const uint8_t> bytes)
{
    // Refused so that no empty file appears, which the existence test would later take as done.
    if (bytes.empty())
        return false;
    if (platform::File::Exists(filePath))
        return true;
    engine::Debug::Log("Write asset file: " + std::string{filePath});
    if (auto status = platform::File::WriteAtomic(filePath, bytes); !status) {
        engine::Debug::LogError("Cannot write asset file " + std::string{filePath} + ": " + status.error());
        return false;
    }
    return platform::File::Exists(filePath);
}

bool FileHelper::WriteBinaryFileBehind(std::string_view filePath,
                                       std::shared_ptr<const platform::Bytes> bytes)
{
    auto* writes = platform::WriteBehind::Current();
    if (!writes || !bytes)
        return bytes && WriteBinaryFile(filePath, *bytes);
    if (bytes->empty())
        return false;
    // A queued file is not on disk yet, so the queue is asked too; otherwise a second record would
    // queue it again.
    if (platform::File::Exists(filePath) || writes->Pending(filePath))
        return true;
    engine::Debug::Log("Write asset file: " + std::string{filePath});
    writes->Write(std::string{filePath}, std::move(bytes),
                  "Cannot write asset file " + std::string{filePath} + ": ");
    return true;
}
