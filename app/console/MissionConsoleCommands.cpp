/*
 * Carries out three console commands against the live app. Run matches the name and passes on the
 * handler's success, while an unknown name gives no value, so a caller can tell "not one of these"
 * from "failed". One command finds a task in the session's models and loads the conversation
 * scene, one acts as the date page being confirmed, and one only reads what the platform handlers
 * recorded. Failures go through Fail, which writes the reason and supplies the false result.
 */
#include "app/console/MissionConsoleCommands.h"

#include "app/console/ConsoleCommand.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "model/CoreGameModel.h"
#include "model/missions/MissionDataModel.h"
#include "model/records/MissionItemModel.h"
#include "model/records/TaskItemModel.h"
#include "model/records/TrainingModuleData.h"
#include "model/tasks/TasksModel.h"
#include "platform/intents/ShareSheet.h"
#include "platform/intents/UrlHandler.h"
#include "platform/webview/Uri.h"
#include "platform/webview/WebView.h"
#include "services/scenes/SceneNames.h"
#include "services/session/PersistentService.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <ostream>

namespace {

constexpr const char* kDatePickerObject = "DatetimePickerWebview";

bool Fail(std::ostream& out, const std::string& message)
{
    out << "error: " << message << "\n";
    return false;
}

// The introductory task, the current module's missions, then the tasks model.
std::shared_ptr<TaskItemModel> FindTask(model::CoreGameModel& core, int64_t taskId)
{
    // The first match wins, so a task held by several models comes from the earliest one searched.
    // A model that is absent is skipped, and so are null missions and tasks inside the lists.
    if (auto task0 = core.Task0(); task0 && task0->TaskId == taskId)
        return task0;
    if (auto module = core.CurrentTrainingModule(); module && module->MissionsModel)
        for (const auto& mission : module->MissionsModel->listMissionModel)
            if (mission)
                for (const auto& task : mission->tasks)
                    if (task && task->TaskId == taskId)
                        return task;
    if (auto* session = PersistentService::Instance())
        if (const auto& tasks = session->GetTasksModel())
            for (const auto& task : tasks->Tasks())
                if (task && task->TaskId == taskId)
                    return task;
    return nullptr;
}

// Line breaks shown as "\n", so each handed text stays one line.
std::string OneLine(const std::string& text)
{
    std::string line;
    for (char c : text) {
        if (c == '\n')
            line += "\\n";
        else if (c == '\r')
            line += "\\r";
        else
            line += c;
    }
    return line;
}

} // namespace

std::string MissionConsoleCommands::Help()
{
    return "play-task TASK_ID             set a task current and open its conversation, as the mission\n"
           "                              screens do (for tasks that no card shows)\n"
           "pick-date \"TEXT\"              confirm the shown date picker with that date (en-US text)\n"
           "intents                       what the share sheet and the link and mail handlers were\n"
           "                              handed, in order\n";
}

std::optional<bool> MissionConsoleCommands::Run(const ConsoleCommand& command, std::ostream& out)
{
    if (command.name == "play-task")
        return PlayTask(command, out);
    if (command.name == "pick-date")
        return PickDate(command, out);
    if (command.name == "intents")
        return Intents(command, out);
    return std::nullopt;
}

bool MissionConsoleCommands::PlayTask(const ConsoleCommand& command, std::ostream& out)
{
    int64_t taskId = 0;
    // A wrong number of arguments becomes an empty string, so the single test below covers that
    // case together with a malformed number.
    const std::string arg = command.args.size() == 1 ? command.args[0] : std::string{};
    auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), taskId);
    // Parsing stops at the first character that is not part of the number, so the end pointer must
    // have reached the end of the text: "12" passes, "12a" does not. A number too large for 64
    // bits is refused through the error code.
    if (arg.empty() || error != std::errc{} || end != arg.data() + arg.size())
        return Fail(out, "usage: play-task TASK_ID");
    auto* session = PersistentService::Instance();
    const auto& core = session ? session->GetCoreGameModel() : nullptr;
    if (!core)
        return Fail(out, "no trainee's data here: play-task works once the session has loaded");
    auto task = FindTask(*core, taskId);
    if (!task)
        return Fail(out,
                    "no task " + arg + " among the introductory task, the module's missions and the tasks");
    // The order matters: the conversation scene is requested only after the missions model has
    // been told which task to open.
    if (const auto& missions = session->GetMissionDataModel())
        missions->OpenTask(task);
    engine::SceneManager::LoadSceneAsync(SceneNames::RoleplayV4);
    return true;
}

bool MissionConsoleCommands::PickDate(const ConsoleCommand& command, std::ostream& out)
{
    if (command.args.size() != 1)
        return Fail(out, "usage: pick-date \"TEXT\"");
    engine::GameObject* go = engine::GameObject::Find(kDatePickerObject);
    auto* view = go ? go->GetComponent<platform::WebView>() : nullptr;
    // The picker's object can exist while its view is hidden, so being found is not enough to
    // confirm it.
    if (!view || !view->IsShown())
        return Fail(out, "no date picker is shown");
    // Building the text as JSON escapes any quotes in it, giving {"date":"TEXT"}. The encoding
    // below then keeps characters such as "&" and "#" from cutting the data argument short in the
    // URL.
    const std::string data = nlohmann::json{{"date", command.args[0]}}.dump();
    // As the page does when the trainee confirms: a navigation to the app's callback scheme.
    view->InjectNavigation(view->CallbackScheme() + "://done?data=" + platform::Uri::EncodeComponent(data));
    return true;
}

namespace {

// What the link or the mail handler was asked to open, in order.
std::vector<std::string> Opened(platform::UrlHandler::Handler handler)
{
    // Links and mails share one record, so they are told apart by handler here, and their relative
    // order is kept. With no current URL handler the list is empty.
    std::vector<std::string> urls;
    if (auto* links = platform::UrlHandler::Current())
        for (const auto& opened : links->opened())
            if (opened.handler == handler)
                urls.push_back(opened.url);
    return urls;
}

} // namespace

std::vector<MissionConsoleCommands::IntentSource> MissionConsoleCommands::IntentSources()
{
    // Each entry carries a function instead of a list, so the record is read at the moment the
    // command asks for it, not when the table is built.
    return {{"share",
             [] {
                 std::vector<std::string> texts;
                 if (auto* sheet = platform::ShareSheet::Current())
                     for (const auto& shared : sheet->shared())
                         texts.push_back(shared.text);
                 return texts;
             }},
            {"link", [] { return Opened(platform::UrlHandler::Handler::Browser); }},
            {"mail", [] { return Opened(platform::UrlHandler::Handler::Mail); }}};
}

bool MissionConsoleCommands::Intents(const ConsoleCommand& command, std::ostream& out)
{
    if (!command.args.empty())
        return Fail(out, "intents takes no arguments");
    bool any = false;
    // Texts are grouped by source, so their order in time holds within one source only: a link
    // opened before a text was shared is still listed after it.
    for (const auto& source : IntentSources())
        for (const auto& text : source.handed()) {
            out << source.name << " \"" << OneLine(text) << "\"\n";
            // An empty text counts as handed over: it prints as a pair of quotes and keeps the
            // "nothing" line away.
            any = true;
        }
    if (!any)
        out << "(nothing handed over)\n";
    return true;
}
