/*
 * Collects messages one by one and posts them as a batch once the task itself is stored. A send
 * message fills _surveyUrl and _sms, "next" copies _sms into _listSMS, and done posts the task
 * data, reads the new record's id from the answer and posts the list under that id. The second
 * request therefore has to start inside the first one's callback. Separately, opening a survey
 * hides the page, and the session's closed signal brings it back.
 */
#include "webviews/taskpages/Mission5Task1Webview.h"

#include "engine/Debug.h"
#include "model/CoreGameModel.h"
#include "model/records/UserProfile.h"
#include "platform/culture/Uuid.h"
#include "services/session/PersistentService.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace {

// A member as text: a string's own text, "" for null; none when it is missing.
std::optional<std::string> MemberText(const nlohmann::json& object, const char* name)
{
    auto member = object.find(name);
    if (member == object.end())
        return std::nullopt;
    // Strings are taken out directly because dump() would keep the JSON quotes around them.
    if (member->is_string())
        return member->get<std::string>();
    if (member->is_null())
        return std::string();
    // Other values become their JSON text: 12 gives "12", true gives "true", and an object gives
    // compact JSON.
    return member->dump();
}

// Turns an empty text into JSON null, so the page receives null and not "" for a name or email
// that is not known.
nlohmann::ordered_json TextOrNull(const std::string& text)
{
    return text.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(text);
}

} // namespace

void Mission5Task1Webview::OnInitializeWebview(const std::string& taskUrl, const std::string& activationCode,
                                               engine::RectTransform* webViewTransform, int64_t)
{
    if (!Construct(taskUrl, webViewTransform, activationCode))
        return;
    SubscribeMessages();
    // The handler goes through a Ref, so a closed signal that arrives after this page is gone does
    // nothing.
    if (auto* session = PersistentService::Instance()) {
        engine::Ref<Mission5Task1Webview> self(this);
        _closeSurvey = session->OnWebViewClosed.Connect([self] {
            if (auto* page = self.Get())
                page->OnCloseSurvey();
        });
    }
    // Both stay empty when the session, the core model or the profile is missing, and the page is
    // still activated.
    std::string name, email;
    if (auto* session = PersistentService::Instance())
        if (const auto& core = session->GetCoreGameModel(); core && core->GetUserProfile()) {
            name = core->GetUserProfile()->Name;
            email = core->GetUserProfile()->Email;
        }
    nlohmann::ordered_json sender;
    sender["surveyguid"] = platform::Uuid::NewV4();
    sender["senderName"] = TextOrNull(name);
    sender["senderEmail"] = TextOrNull(email);
    // The text is built once here and kept, so a reload of the page gets the same surveyguid as
    // the first load.
    _senderText = sender.dump();
    engine::Debug::Log("Mission5Task1 sender: " + std::to_string(_senderText.size()) + " bytes", this);
    SubscribePageLoaded([this] { ActivateThenLanguage("Mission5Task1", _senderText); });
}

void Mission5Task1Webview::OnMessageReceived(platform::WebView&, const PageMessage& message)
{
    if (message.path == "task-close") {
        CloseWebview();
    } else if (message.path == "mission5-task1-send-message") {
        if (message.data)
            DoSendMessage(message);
    } else if (message.path == "mission5-task1-next") {
        SaveAMessage();
    } else if (message.path == "mission5-task1-done") {
        if (message.data && DataAccepted(message))
            OnTaskDone(*message.data);
    } else if (message.path == "mission5-task1-open-survey") {
        OnOpenSurvey(message);
    }
}

void Mission5Task1Webview::DoSendMessage(const PageMessage& message)
{
    const auto data = DataObject(message);
    if (!data)
        return;
    // All three members must exist, but a null one counts as "" and passes this check.
    const auto text = MemberText(*data, "smsMessage");
    const auto name = MemberText(*data, "name");
    const auto surveyUrl = MemberText(*data, "surveyUrl");
    if (!text || !name || !surveyUrl)
        return;
    // The address is stored before the text is tested, so a message with an empty text still
    // updates _surveyUrl, yet shares nothing and leaves _sms unchanged.
    _surveyUrl = *surveyUrl;
    if (text->empty())
        return;
    Share(*text);
    // Each send replaces the previous message; it enters the list only through SaveAMessage. The
    // order of the pairs is the order of the members in the posted JSON.
    _sms = Sms{{"Message", *text}, {"Name", *name}};
}

void Mission5Task1Webview::SaveAMessage()
{
    // This appends a copy and leaves _sms set, so two "next" messages in a row keep the same entry
    // twice. A "next" before the first send keeps an empty entry, which is posted as null.
    _listSMS.push_back(_sms);
}

std::string Mission5Task1Webview::MessagesJson(const std::vector<std::optional<Sms>>& messages)
{
    // Starting from an explicit array makes an empty list come out as [] and not null. A message
    // "Hi" for "Ann" followed by an empty entry gives [{"Message":"Hi","Name":"Ann"},null].
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& sms : messages) {
        if (!sms) {
            list.push_back(nullptr);
            continue;
        }
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        for (const auto& [key, value] : *sms)
            entry[key] = value;
        list.push_back(std::move(entry));
    }
    return list.dump();
}

void Mission5Task1Webview::OnTaskDone(const std::string& jsonData)
{
    auto headers = Missions()->AuthorizationHeader();
    headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    // The survey address travels as a request header and only when it is a web address; without it
    // the record is still posted.
    if (_surveyUrl && IsWebAddress(*_surveyUrl))
        headers.emplace_back("surveyUrl", *_surveyUrl);
    else
        engine::Debug::LogWarning("No survey address to send with the messages' record", this);
    // The subscription is given up before the post, as this page no longer needs to return from a
    // survey.
    _closeSurvey = {};
    engine::Debug::Log("Mission 5 Task 1 jsonData out: " + std::to_string(jsonData.size()) + " bytes", this);
    Listen<std::string>(
        PostMissionData(jsonData, headers),
        [this](const std::string& answer) {
            // The id may arrive as a number or as a string: 42 and "42" both give the text 42. A
            // missing member or an unreadable answer leaves the text empty.
            const auto json = nlohmann::json::parse(answer, nullptr, false);
            std::string id;
            if (json.is_object())
                if (auto member = json.find("userMissionDataId"); member != json.end())
                    id = member->is_string() ? member->get<std::string>() : member->dump();
            int64_t value = 0;
            auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
            // The whole text must be one int64_t: "42a" and "4.2" stop before the end, "null" has
            // no digits, and a number out of range sets the error. In these cases the page stays
            // open and the messages stay in the list.
            if (id.empty() || error != std::errc{} || end != id.data() + id.size()) {
                engine::Debug::LogError("E38030001: The store answer has no readable userMissionDataId; "
                                        "the messages are not posted",
                                        this);
                return;
            }
            _missionDataId = value;
            engine::Debug::Log("Mission data id: " + std::to_string(_missionDataId), this);
            SendSMSByApi(_missionDataId);
            engine::Debug::Log("Post mission response: " + std::to_string(answer.size()) + " bytes", this);
        },
        [this](std::exception_ptr error) {
            engine::Debug::LogError("E238974893: Create mission data error: " + FailureText(error), this);
        });
}

void Mission5Task1Webview::SendSMSByApi(int64_t missionDataId)
{
    // The page closes only when the messages are accepted. By then the task's record already
    // exists, since its id is needed for this call.
    Listen<std::string>(
        Missions()->PostMessages(_userId, missionDataId, MessagesJson(_listSMS)),
        [this](const std::string& answer) {
            const size_t size = answer.size();
            engine::Debug::Log("Send sms response: " + std::to_string(size) + " bytes", this);
            CloseWebview();
        },
        [this](std::exception_ptr error) {
            engine::Debug::LogError("E892323847: Send sms error: " + FailureText(error), this);
        });
}

void Mission5Task1Webview::OnOpenSurvey(const PageMessage& message)
{
    const auto data = DataObject(message);
    if (!data)
        return;
    const auto survey = MemberText(*data, "survey");
    if (!survey)
        return;
    // The check comes before the page is hidden, so a refused address leaves the page visible.
    if (!IsSurveyAddress(*survey)) {
        engine::Debug::LogWarning(
            "The survey to open is no https address nor a page of this device; not opened", this);
        return;
    }
    // The page is hidden and not closed, which keeps its messages and state for OnCloseSurvey to
    // show again.
    if (auto* view = WebView())
        view->Hide(false, platform::WebView::Edge::None, 0.4f);
    if (auto* session = PersistentService::Instance();
        session && session->OnOpenSurveyInWebview.HasListeners())
        session->OnOpenSurveyInWebview.Raise(*survey);
}

void Mission5Task1Webview::OnCloseSurvey()
{
    // The close this page's own CloseWebview raises is not the survey's.
    if (IsClosing())
        return;
    // A page that is already visible was not hidden for a survey, so it is left alone and
    // OnWebviewShow is not raised.
    auto* view = WebView();
    if (!view || view->IsShown())
        return;
    view->Show(false, platform::WebView::Edge::None, 0.4f);
    if (auto* session = PersistentService::Instance())
        session->OnWebviewShow.Raise();
}
