/*
 * Derives a mission's progress afresh from its task list on each call; the completed count feeds
 * both the shown task and the progress text.
 */
#include "training/missions/MissionProgress.h"

#include "model/records/MissionItemModel.h"

int MissionProgress::CompletedCount(const MissionItemModel& mission)
{
    // Null entries count as not completed, though Text still includes them in its total.
    int count = 0;
    for (auto& task : mission.tasks)
        if (task && task->Completed)
            ++count;
    return count;
}

std::shared_ptr<TaskItemModel> MissionProgress::ShownTask(const MissionItemModel& mission)
{
    if (mission.tasks.empty())
        return nullptr;
    // With 2 of 5 done this is index 2, the third task; with all 5 done it wraps to 0. Three
    // tasks, all done, give index 3, past the end, so the last one is taken.
    const size_t index = static_cast<size_t>(CompletedCount(mission) % kTasksPerMission);
    return index < mission.tasks.size() ? mission.tasks[index] : mission.tasks.back();
}

std::shared_ptr<TaskItemModel> MissionProgress::FirstOpenTask(const MissionItemModel& mission)
{
    for (auto& task : mission.tasks)
        if (task && !task->Completed)
            return task;
    return nullptr;
}

std::shared_ptr<TaskItemModel> MissionProgress::FirstTask(const MissionItemModel& mission)
{
    return mission.tasks.empty() ? nullptr : mission.tasks.front();
}

std::string MissionProgress::Text(const MissionItemModel& mission)
{
    return std::to_string(CompletedCount(mission)) + "/" + std::to_string(mission.tasks.size());
}

std::string MissionProgress::MissionNumber(const std::string& tag)
{
    auto first = tag.find('_');
    if (first == std::string::npos)
        return {};
    auto second = tag.find('_', first + 1);
    return tag.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}
