#pragma once

#include <functional>
#include <memory>

class ITaskPageHost;
struct TaskItemModel;

// How a mission task opens, one rule for the Missions rows, the carousel's cards and the detail's
// task rows: the task becomes current, then a survey or a web page opens in the page host, or the
// mission conversation starts. A task with none of these is logged and said on the page host's
// failure popup. The callers differ only in how they start the conversation.
class TaskOpening {
public:
    enum class Road { Survey, Conversation, Page, Nothing };

    // The road a task takes with or without a page host.
    static Road RoadOf(const TaskItemModel& task, bool hasPageHost);
    // Makes the task current and opens it; `startConversation` runs for the conversation road.
    static Road Open(const std::shared_ptr<TaskItemModel>& task, ITaskPageHost* pageHost,
                     const std::function<void()>& startConversation);
};
