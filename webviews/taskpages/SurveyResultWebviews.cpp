/*
 * Fetches a page's data each time the page has loaded, activates the page with it, and later
 * stores the result the page sends back. The traits choose the request, the page function and the
 * accepted message paths, so the subclasses hold no logic of their own. Fetching and storing both
 * finish in Listen callbacks; a failed store leaves the page open.
 */
#include "webviews/taskpages/SurveyResultWebviews.h"

#include "engine/Debug.h"

#include <nlohmann/json.hpp>
#include <vector>

void SurveyResultWebview::OnInitializeWebview(const std::string& taskUrl, const std::string& activationCode,
                                              engine::RectTransform* webViewTransform, int64_t missionId)
{
    if (!Construct(taskUrl, webViewTransform, activationCode))
        return;
    SubscribeMessages();
    // OnPageFinished needs this id only when a failed survey fetch falls back to profile and
    // mission data.
    _missionId = missionId;
    SubscribePageLoaded([this] { OnPageFinished(); });
}

engine::rx::Observable<std::string> SurveyResultWebview::GetSurveyDataByTaskId() const
{
    using Surveys = model::MissionDataModel::Surveys;
    // Every fetch kind except SurveysV4 maps to V3 here. MissionData pages do not get this far,
    // because OnPageFinished handles them first.
    return Missions()->GetSurveys(traits().fetch == Fetch::SurveysV4 ? Surveys::V4 : Surveys::V3, _userId,
                                  std::to_string(_taskId), "0");
}

void SurveyResultWebview::OnPageFinished()
{
    // The traits are copied so that the callbacks can capture them by value and use them after
    // this method has returned.
    const Traits t = traits();
    if (t.fetch == Fetch::MissionData) {
        Listen<std::string>(
            GetMissionDataByTaskId(_taskId),
            [this, t](const std::string& answer) {
                const auto data = nlohmann::ordered_json::parse(answer, nullptr, false);
                if (!data.is_object()) {
                    engine::Debug::LogError(
                        "E38040001: The mission-data answer is not a JSON object; the page gets "
                        "no data",
                        this);
                    return;
                }
                // Writing the object out again drops spacing but keeps the member order: { "b": 1,
                // "a": 2 } becomes {"b":1,"a":2}.
                const std::string text = data.dump();
                engine::Debug::Log("JSON active: " + std::to_string(text.size()) + " bytes", this);
                // Here activation comes before the language call; the survey pages below use the
                // reverse order.
                ActivateThenLanguage(t.activation, text);
            },
            [this](std::exception_ptr error) {
                engine::Debug::LogError("E38040002: The page's data failed: " + FailureText(error), this);
            });
        return;
    }
    Listen<std::string>(
        GetSurveyDataByTaskId(),
        [this, t](const std::string& answer) {
            engine::Debug::Log("JSON active: " + std::to_string(answer.size()) + " bytes", this);
            // Checked, then handed on byte for byte.
            LanguageThenActivate(t.activation, answer);
        },
        [this, t](std::exception_ptr error) {
            // With the fallback the page is still activated, from another source, and no error is
            // logged here. Without it the page gets no data.
            if (t.fallsBack) {
                ActivateWithProfileAndMissionData(t.activation, _missionId);
                return;
            }
            engine::Debug::LogError("E38040002: The page's data failed: " + FailureText(error), this);
        });
}

void SurveyResultWebview::OnMessageReceived(platform::WebView&, const PageMessage& message)
{
    const Traits t = traits();
    // A page that does not share skips the send-message branch, and since that path is not its
    // donePath either, the message is ignored.
    if (message.path == "task-close") {
        CloseWebview();
    } else if (t.shares && message.path == "mission5-task4-send-message") {
        if (message.data)
            DoSendMessage(message);
    } else if (message.path == t.donePath) {
        if (DataAccepted(message))
            OnTaskDone(message.data);
    }
}

void SurveyResultWebview::DoSendMessage(const PageMessage& message)
{
    const auto data = DataObject(message);
    if (!data)
        return;
    // The name must be present although its value is not used. A text that is not a string counts
    // as empty, so nothing is shared.
    auto text = data->find("smsMessage");
    if (text == data->end() || !data->contains("name"))
        return;
    const std::string shared = text->is_string() ? text->get<std::string>() : std::string();
    if (shared.empty())
        return;
    Share(shared);
}

void SurveyResultWebview::OnTaskDone(const std::optional<std::string>& jsonDataOut)
{
    std::string body;
    // With the trait set, absent data and "" both post "{}". Without it, absent data posts nothing
    // and "" is posted unchanged.
    if (traits().emptyDonePostsBraces && (!jsonDataOut || jsonDataOut->empty()))
        body = "{}";
    else if (!jsonDataOut)
        return;
    else
        body = *jsonDataOut;
    Listen<std::string>(
        PostMissionData(body, JsonHeaders()),
        [this](const std::string& answer) {
            engine::Debug::Log("Post mission response: " + std::to_string(answer.size()) + " bytes", this);
            CloseWebview();
        },
        [this](std::exception_ptr error) {
            engine::Debug::LogError("E238974893: Create mission data error: " + FailureText(error), this);
        });
}
