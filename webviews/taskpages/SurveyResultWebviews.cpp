#include "webviews/taskpages/SurveyResultWebviews.h"

#include "engine/Debug.h"
#include "services/ApiService.h"

#include <nlohmann/json.hpp>
#include <vector>

void SurveyResultWebview::OnInitializeWebview(const std::string& taskUrl, const std::string& activationCode,
                                              engine::RectTransform* webViewTransform, int64_t missionId)
{
    if (!Construct(taskUrl, webViewTransform, activationCode))
        return;
    SubscribeMessages();
    _missionId = missionId;
    SubscribePageLoaded([this] { OnPageFinished(); });
}

engine::rx::Observable<std::string> SurveyResultWebview::GetSurveyDataByTaskId() const
{
    auto* api = ApiService::Instance();
    if (!api)
        return WebRequestHelper::Get({}, JsonHeaders());
    const std::string task = std::to_string(_taskId);
    return WebRequestHelper::Get(traits().fetch == Fetch::SurveysV4 ? api->GetSurveysV4(_userId, task, "0")
                                                                     : api->GetSurveysV3(_userId, task, "0"),
                                 JsonHeaders());
}

engine::rx::Observable<std::string> SurveyResultWebview::GetMissionDataByTaskId(int64_t taskId) const
{
    auto* api = ApiService::Instance();
    return WebRequestHelper::Get(api ? api->GetUserMissionData(_userId, taskId) : std::string(), JsonHeaders());
}

engine::rx::Observable<std::string> SurveyResultWebview::GetUserProfileData() const
{
    auto* api = ApiService::Instance();
    return WebRequestHelper::Get(api ? api->GetUserProfile(_userId) : std::string(), JsonHeaders());
}

void SurveyResultWebview::OnPageFinished()
{
    const Traits t = traits();
    if (t.fetch == Fetch::MissionData) {
        Listen<std::string>(
            GetMissionDataByTaskId(_taskId),
            [this, t](const std::string& answer) {
                const auto data = nlohmann::ordered_json::parse(answer, nullptr, false);
                if (!data.is_object()) {
                    engine::Debug::LogError("E38040001: The mission-data answer is not a JSON object; the page gets "
                                            "no data",
                                            this);
                    return;
                }
                const std::string text = data.dump();
                engine::Debug::Log("JSON active: " + std::to_string(text.size()) + " bytes", this);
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
            if (t.fallsBack) {
                Fallback();
                return;
            }
            engine::Debug::LogError("E38040002: The page's data failed: " + FailureText(error), this);
        });
}

void SurveyResultWebview::Fallback()
{
    std::vector<engine::rx::Observable<std::string>> requests{GetMissionDataByTaskId(_taskId),
                                                              GetUserProfileData()};
    Listen<std::vector<std::string>>(
        engine::rx::WhenAll(std::move(requests)),
        [this](const std::vector<std::string>& answers) {
            auto missionData = nlohmann::ordered_json::parse(answers[0], nullptr, false);
            auto profile = nlohmann::ordered_json::parse(answers[1], nullptr, false);
            if (!profile.is_object() || !missionData.is_object()) {
                engine::Debug::LogError("E38040001: The profile or mission-data answer is not a JSON object; the "
                                        "page gets no data",
                                        this);
                return;
            }
            nlohmann::ordered_json start;
            start["userProfile"] = std::move(profile);
            start["missionData"] = std::move(missionData);
            const std::string text = start.dump();
            engine::Debug::Log("JSON active: " + std::to_string(text.size()) + " bytes", this);
            engine::Debug::Log("Mission Id: " + std::to_string(_missionId), this);
            ActivateThenLanguage(traits().activation, text);
        },
        [this](std::exception_ptr error) {
            engine::Debug::LogError("E38040002: The page's data failed: " + FailureText(error), this);
        });
}

void SurveyResultWebview::OnMessageReceived(platform::WebView&, const PageMessage& message)
{
    const Traits t = traits();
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
    if (traits().emptyDonePostsBraces && (!jsonDataOut || jsonDataOut->empty()))
        body = "{}";
    else if (!jsonDataOut)
        return;
    else
        body = *jsonDataOut;
    Listen<std::string>(
        WebRequestHelper::Post(PostMissionDataUrl(), Body(body), JsonHeaders()),
        [this](const std::string& answer) {
            engine::Debug::Log("Post mission response: " + std::to_string(answer.size()) + " bytes", this);
            CloseWebview();
        },
        [this](std::exception_ptr error) {
            engine::Debug::LogError("E238974893: Create mission data error: " + FailureText(error), this);
        });
}
