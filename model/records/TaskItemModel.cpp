/*
 * Copies progress between two records of a task and reads the mission and task numbers out of its
 * tag, counting fields from the end.
 */
#include "model/records/TaskItemModel.h"

#include <vector>

namespace {

// Gives at least one field and keeps empty ones: "A_1_2" becomes A, 1 and 2, while "A_" becomes A
// and an empty text.
std::vector<std::string> SplitTag(const std::string& tag)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t end = tag.find('_', start);
        fields.push_back(tag.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

} // namespace

void TaskItemModel::TakeProgressFrom(const TaskItemModel& fresh)
{
    Description = fresh.Description;
    TaskName = fresh.TaskName;
    TaskId = fresh.TaskId;
    Completed = fresh.Completed;
    Url = fresh.Url;
    SurveyUrl = fresh.SurveyUrl;
    CustomBaseUrl = fresh.CustomBaseUrl;
}

std::string TaskItemModel::MissionNumber() const
{
    if (Tag.empty())
        return {};
    // The introductory task belongs to no mission of the programme's numbering.
    if (Tag == "TASK_0")
        return "0";
    auto fields = SplitTag(Tag);
    // "A_3_2" gives 3; a tag without "_" has one field and so no mission number.
    return fields.size() >= 2 ? fields[fields.size() - 2] : std::string{};
}

std::string TaskItemModel::TaskNumber() const
{
    if (Tag.empty())
        return {};
    return SplitTag(Tag).back();
}
