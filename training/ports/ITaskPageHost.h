#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The web-page host of task pages, on the panel object that shows them. The carousel and the
// Missions panel hold it for their mission cards, rows and task rows, which open task pages
// through it; the five-missions grid's task buttons open their pages by page type.
class ITaskPageHost {
public:
    virtual ~ITaskPageHost() = default;
    virtual void LoadTaskWebviewByTag(const std::string& url, const std::string& tag,
                                      const std::optional<std::string>& activeCode) = 0;
    // `missionId` is the mission-data id, 0 for a task opened from a task list.
    virtual void LoadWebview(const std::string& url, const std::string& taskName,
                             const std::string& activeCode, const std::string& tag, int64_t missionId) = 0;
    // Tells the trainee that a task has no page to open (its page address is empty); `reason` is
    // logged.
    virtual void ShowTaskCannotOpen(const std::string& reason) = 0;
};
