#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ContentfulAsset;
struct TaskItemModel;
namespace model {
class MediaPlaceholders;
}

// The files of a knowledge-base coaching task: where they live on the device (a folder named
// after the task's mission inside the knowledge-base folder), which are missing, and fetching
// those together before the conversation starts.
class CoachingFiles {
public:
    struct Plan {
        std::string folder;
        // By the exact URL asked; each answer binds to the record of its own request.
        std::vector<std::pair<std::string, std::shared_ptr<ContentfulAsset>>> downloads;
        // Records whose bytes the session fetched already: written, not fetched.
        std::vector<std::shared_ptr<ContentfulAsset>> held;
        const model::MediaPlaceholders* media{nullptr};
    };

    // A name made one path component: separators and NUL removed; none when nothing usable is
    // left ("", "." or "..").
    static std::optional<std::string> SafeComponent(const std::string& name);
    // "{knowledge folder}{mission}/", or none for a mission name that is no safe component.
    static std::optional<std::string> Folder(const std::string& askVoxlaDirPath,
                                             const std::string& missionName);

    // Makes the task's four media URLs absolute (the asset protocol before a scheme-less URL, or the
    // task's own base and the file name) and points its records at their places in the folder.
    // False (logged) when the mission names no usable folder.
    static bool Prepare(TaskItemModel& task, const std::string& askVoxlaDirPath,
                        const std::string& assetProtocol);

    // What must come before the conversation can start; none when the task lacks the conversation,
    // face-animation or audio URL, or its mission names no usable folder.
    static std::optional<Plan> Missing(TaskItemModel& task, const std::string& askVoxlaDirPath,
                                       const model::MediaPlaceholders* media);
    // Fetches the plan's URLs at once and writes all files after the last answer; `done(true, "")`
    // then, or `done(false, reason)` on the first failure, with nothing of the attempt written.
    static void Fetch(Plan plan, std::function<void(bool, const std::string&)> done);
};
