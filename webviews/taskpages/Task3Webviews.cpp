/*
 * Runs pages whose activation call and done path are both derived from the number Mission()
 * returns. Initialisation hands the call to Construct, and the page's result is posted when its
 * done message arrives. Storing the result does not close the page; that takes a separate
 * "task-close" message.
 */
#include "webviews/taskpages/Task3Webviews.h"

#include "engine/Debug.h"

void Task3Webview::OnInitializeWebview(const std::string& taskUrl, const std::string&,
                                       engine::RectTransform* webViewTransform, int64_t)
{
    // These pages always get their own call, whatever the host hands in.
    if (!Construct(taskUrl, webViewTransform, ActivationCall()))
        return;
    SubscribeMessages();
}

std::string Task3Webview::ActivationCall() const
{
    // For mission 2 the call ends in "Mission2Task3()", complete with its parentheses and without
    // arguments.
    return "window.Kivra.Mission" + std::to_string(Mission()) + "Task3()";
}

std::string Task3Webview::DoneMessage() const
{
    // Mission 2 listens for "mission2-task3-done".
    return "mission" + std::to_string(Mission()) + "-task3-done";
}

void Task3Webview::OnMessageReceived(platform::WebView&, const PageMessage& message)
{
    if (message.path == "task-close") {
        CloseWebview();
    } else if (message.path == DoneMessage()) {
        if (DataAccepted(message))
            OnTaskDone(message.data);
    }
}

void Task3Webview::OnTaskDone(const std::optional<std::string>& jsonDataOut)
{
    // Only absent data is dropped; an empty string is still posted.
    if (!jsonDataOut)
        return;
    engine::Debug::Log("Save data out Task2: " + std::to_string(jsonDataOut->size()) + " bytes", this);
    Listen<std::string>(
        PostMissionData(*jsonDataOut, JsonHeaders()),
        [this](const std::string& answer) {
            engine::Debug::Log("Post mission response: " + std::to_string(answer.size()) + " bytes", this);
        },
        [this](std::exception_ptr error) {
            engine::Debug::LogError("E238974893: Create mission data error: " + FailureText(error), this);
        });
}
