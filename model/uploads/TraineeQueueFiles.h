#pragma once

#include "platform/serialize/ObjectGraphSerializer.h"

#include <optional>
#include <string>
#include <string_view>

namespace model {

// Where the work a trainee produced waits for the backend: one file per trainee and kind, in a
// folder that the sign-out reset keeps, so a forced sign-out loses nothing and the trainee's next
// sign-in sends it. A file is named by a digest of the trainee's external id, so the folder does
// not list who used the device, and no trainee opens another's file.
class TraineeQueueFiles {
public:
    // Below the data folder.
    static constexpr const char* kFolderName = "uploadQueues";
    // Scores and helpfulness answers.
    static constexpr const char* kUploads = "pendingUploads";
    // Play activity.
    static constexpr const char* kActivity = "playActivity";

    static std::string Folder(std::string_view dataFolder);
    // "{folder}/{kind}-{hex SHA-256 of the id}.zarvo".
    static std::string PathFor(std::string_view dataFolder, std::string_view kind,
                               std::string_view extUserId);
    // Work queued under a name every trainee shared, waiting for the next trainee signed in.
    static std::string UnclaimedPath(std::string_view dataFolder, std::string_view kind);
    // The shared score and helpfulness queue of earlier versions, below the core model's folder.
    static std::string SharedUploadsPath(std::string_view dataFolder);

    // The queue kept at the path, or nullopt when there is none. Something there that cannot be
    // read (a damaged file, a folder) is moved aside under a new name, logged, and never deleted.
    template <platform::json::Record T> static std::optional<T> Read(const std::string& path)
    {
        if (!Present(path))
            return std::nullopt;
        if (auto kept = platform::ObjectGraphSerializer::Read<T>(path))
            return kept;
        SetAside(path);
        return std::nullopt;
    }
    // Writes the queue, or removes its file when nothing waits, so that the folder holds only the
    // trainees whose work waits. False when it could not be kept (logged).
    template <platform::json::Record T> static bool Keep(const std::string& path, const T& queue, bool empty)
    {
        if (empty) {
            if (Present(path))
                return Remove(path);
            return true;
        }
        if (auto status = platform::ObjectGraphSerializer::Write(path, queue); !status) {
            LogNotKept(status.error());
            return false;
        }
        return true;
    }
    // Anything at the path: a file, a folder or a link.
    static bool Present(const std::string& path);
    // Renames it to "{path}.damaged", or "{path}.damaged-N" with the first free N.
    static void SetAside(const std::string& path);
    static bool Remove(const std::string& path);

    // Before the data folder is emptied: the queues under the names every trainee shared move into
    // the kept folder, unclaimed, so the next trainee signed in takes them over.
    static void KeepSharedQueues(std::string_view dataFolder);
    // Removes the kept folder when no queue is left in it.
    static void RemoveFolderIfEmpty(std::string_view dataFolder);

private:
    static void LogNotKept(const std::string& reason);
};

} // namespace model
