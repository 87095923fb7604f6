/*
 * Picks one way to open a task from the addresses it carries and whether a page host exists, then
 * carries it out. RoadOf decides without side effects; Open makes the task current first and
 * returns the road taken.
 */
#include "training/missions/TaskOpening.h"

#include "engine/Debug.h"
#include "model/CoreGameModel.h"
#include "model/missions/MissionDataModel.h"
#include "model/records/TaskItemModel.h"
#include "services/session/PersistentService.h"
#include "training/ports/ITaskPageHost.h"

TaskOpening::Road TaskOpening::RoadOf(const TaskItemModel& task, bool hasPageHost)
{
    // The order sets the priority: a task with both a conversation and a page address starts the
    // conversation. With only a page address and no host, it ends at Nothing.
    if (hasPageHost && task.UseInAppBrowser && !task.SurveyUrl.empty())
        return Road::Survey;
    if (!task.XmlChatmapperUrl.empty())
        return Road::Conversation;
    if (hasPageHost && !task.Url.empty())
        return Road::Page;
    return Road::Nothing;
}

TaskOpening::Road TaskOpening::Open(const std::shared_ptr<TaskItemModel>& task, ITaskPageHost* pageHost,
                                    const std::function<void()>& startConversation)
{
    if (!task)
        return Road::Nothing;
    // Comes before the road is taken, so the task is already current when a conversation or page
    // starts.
    if (auto* session = PersistentService::Instance())
        if (const auto& missions = session->GetMissionDataModel())
            missions->OpenTask(task);
    const Road road = RoadOf(*task, pageHost != nullptr);
    switch (road) {
    case Road::Survey:
        // The host needs no null check here, since RoadOf gives Survey and Page only when there is
        // one.
        pageHost->LoadTaskWebviewByTag(task->SurveyUrl, task->Tag, std::nullopt);
        break;
    case Road::Conversation:
        if (startConversation)
            startConversation();
        break;
    case Road::Page:
        pageHost->LoadTaskWebviewByTag(task->Url, task->Tag, std::nullopt);
        break;
    case Road::Nothing: {
        // Nothing the task names can open: said on the page host's popup where there is one.
        const std::string reason = "The task " + std::to_string(task->TaskId) + " \"" + task->TaskName +
                                   "\" has no page address and no conversation; nothing opens";
        if (pageHost)
            pageHost->ShowTaskCannotOpen(reason);
        else
            engine::Debug::LogError(reason);
        break;
    }
    }
    return road;
}
