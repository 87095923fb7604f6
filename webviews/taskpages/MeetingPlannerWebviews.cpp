/*
 * Drives a family of pages that share one flow and differ in the values traits() returns.
 * Initialisation builds the page and subscribes its messages; the page then talks back through
 * message paths built from the mission number. Edits and results go out as requests whose answers
 * arrive later in Listen callbacks. Both a stored result and, for some missions, a plain close
 * pass through a notes refresh before the page closes.
 */
#include "webviews/taskpages/MeetingPlannerWebviews.h"

#include "engine/Debug.h"
#include "model/notes/NotesModel.h"
#include "services/session/PersistentService.h"

#include <nlohmann/json.hpp>
#include <vector>

void MeetingPlannerWebview::OnInitializeWebview(const std::string& taskUrl, const std::string& activationCode,
                                                engine::RectTransform* webViewTransform, int64_t missionId)
{
    // When construction fails nothing is subscribed and _missionId keeps its old value, so the
    // object stays inert.
    if (!Construct(taskUrl, webViewTransform, activationCode))
        return;
    SubscribeMessages();
    _missionId = missionId;
    // A reopened note comes with the notes page's activation, which the base runs.
    if (activationCode.empty())
        SubscribePageLoaded([this] { OwnActivation(); });
}

std::string MeetingPlannerWebview::ActivationFunction() const
{
    // The number comes from traits(), so mission 2 calls "Mission2Task4".
    return "Mission" + std::to_string(traits().mission) + "Task4";
}

std::string MeetingPlannerWebview::EditMessage() const
{
    return "mission" + std::to_string(traits().mission) + "-task4-edit";
}

std::string MeetingPlannerWebview::DoneMessage() const
{
    return "mission" + std::to_string(traits().mission) + "-task4-done";
}

void MeetingPlannerWebview::OnMessageReceived(platform::WebView&, const PageMessage& message)
{
    const Traits t = traits();
    // An edit message with missing or empty data fails its condition and falls through to the last
    // branch. There mission 1 logs it as an invalid case, while the other missions ignore it.
    if (message.path == "task-close") {
        if (t.closeRefreshesNotes)
            RefreshNotesThenClose();
        else
            CloseWebview();
    } else if (message.path == EditMessage() && message.data && !message.data->empty()) {
        if (DataAccepted(message))
            OnTaskEdit(*message.data);
    } else if (message.path == DoneMessage()) {
        // Done data is passed on even when it is absent, because OnTaskDone decides by mission
        // what that means.
        if (DataAccepted(message))
            OnTaskDone(message.data);
    } else if (t.otherPathsLogError) {
        engine::Debug::LogError("E87384783: Invalid case!", this);
    }
}

void MeetingPlannerWebview::OwnActivation()
{
    if (traits().logsTaskId)
        engine::Debug::Log("Task ID: " + std::to_string(_taskId), this);
    ActivateWithProfileAndMissionData(ActivationFunction(), _missionId);
}

void MeetingPlannerWebview::OnTaskEdit(const std::string& jsonDataOut)
{
    engine::Debug::Log("*****JSON edit: " + std::to_string(jsonDataOut.size()) + " bytes", this);
    // With exceptions switched off, malformed text gives a discarded value that is not an object,
    // so it stops at the next check together with arrays and plain values. The ordered type keeps
    // the page's member order when a member is written out again.
    const auto edit = nlohmann::ordered_json::parse(jsonDataOut, nullptr, false);
    if (!edit.is_object())
        return;
    auto onError = [this](std::exception_ptr error) {
        engine::Debug::LogError("E238974893: Create mission data error: " + FailureText(error), this);
    };
    // Only the presence of the member counts, and only its value is sent:
    // {"missionData":{"a":1},"userProfile":{}} puts {"a":1} and leaves the profile alone.
    if (auto member = edit.find("missionData"); member != edit.end()) {
        Listen<std::string>(
            Missions()->PutMissionData(_userId, _taskId, _missionId, member->dump(), JsonHeaders()),
            [this](const std::string& answer) {
                engine::Debug::Log("Put mission response: " + std::to_string(answer.size()) + " bytes", this);
            },
            onError);
    } else if (auto profile = edit.find("userProfile"); profile != edit.end()) {
        Listen<std::string>(
            Missions()->PutProfile(_userId, profile->dump(), JsonHeaders()),
            [this](const std::string& answer) {
                engine::Debug::Log("Put user profile response: " + std::to_string(answer.size()) + " bytes",
                                   this);
            },
            onError);
    } else {
        engine::Debug::LogError("Invalid json object format, neither UserProfile nor MissionData:" +
                                    std::to_string(jsonDataOut.size()) + " bytes",
                                this);
    }
}

void MeetingPlannerWebview::OnTaskDone(const std::optional<std::string>& jsonDataOut)
{
    const Traits t = traits();
    std::string body;
    // Where the trait is set, absent data and "" both become "{}". Elsewhere absent data ends the
    // call without a post, while "" is posted as it is.
    if (t.emptyDonePostsBraces && (!jsonDataOut || jsonDataOut->empty()))
        body = "{}";
    else if (!jsonDataOut)
        return;
    else
        body = *jsonDataOut;
    if (t.mission == 1)
        engine::Debug::Log("Post Mission Data: \n User Id: " + _userId +
                               " \n TaskID: " + std::to_string(_taskId) +
                               " \n jsonData: " + std::to_string(body.size()) + " bytes \n ",
                           this);
    else
        engine::Debug::Log("Save data out Task2: " + std::to_string(body.size()) + " bytes", this);
    // Only a successful post leads to the refresh and the close; after a failure the page stays
    // open.
    Listen<std::string>(
        PostMissionData(body, JsonHeaders()),
        [this](const std::string& answer) {
            RefreshNotesThenClose();
            engine::Debug::Log("Post mission response: " + std::to_string(answer.size()) + " bytes", this);
        },
        [this](std::exception_ptr error) {
            engine::Debug::LogError("E238974893: Create mission data error: " + FailureText(error), this);
        });
}

void MeetingPlannerWebview::RefreshNotesThenClose()
{
    // Without a session or a notes model there is nothing to refresh, so the page closes at once.
    auto* session = PersistentService::Instance();
    auto notes = session ? session->GetNotesModel() : nullptr;
    if (!notes) {
        CloseWebview();
        return;
    }
    // The refresh may end after this page is gone, so the callback holds a Ref and tests it
    // instead of capturing the raw pointer.
    engine::Ref<MeetingPlannerWebview> self(this);
    auto close = [self] {
        if (auto* page = self.Get())
            page->CloseWebview();
    };
    // The page closes once the notes are fetched again, and also when that fails.
    notes->RefreshNotesData(close, close);
}
