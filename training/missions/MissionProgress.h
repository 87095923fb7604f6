#pragma once

#include <memory>
#include <string>

struct MissionItemModel;
struct TaskItemModel;

// A mission's progress as the rows, cards and detail show it.
class MissionProgress {
public:
    // Missions hold five tasks: the task shown cycles through them with the completed count.
    static constexpr int kTasksPerMission = 5;

    static int CompletedCount(const MissionItemModel& mission);
    // The task at (completed count modulo 5) when the mission has it, else its last task; none
    // for a mission without tasks.
    static std::shared_ptr<TaskItemModel> ShownTask(const MissionItemModel& mission);
    // The first task not completed; none when every task is.
    static std::shared_ptr<TaskItemModel> FirstOpenTask(const MissionItemModel& mission);
    static std::shared_ptr<TaskItemModel> FirstTask(const MissionItemModel& mission);
    // "2/5": completed tasks of all tasks.
    static std::string Text(const MissionItemModel& mission);
    // The second "_" field of a mission's tag ("S1_2" gives "2"); empty with fewer fields.
    static std::string MissionNumber(const std::string& tag);
};
