#pragma once

#include <optional>
#include <string>

// The web-page host of task pages, on the panel object that shows them. The carousel only holds
// it for its mission cards and detail, which open task pages through it.
class ITaskPageHost {
public:
    virtual ~ITaskPageHost() = default;
    virtual void LoadTaskWebviewByTag(const std::string& url, const std::string& tag,
                                      const std::optional<std::string>& activeCode) = 0;
};
