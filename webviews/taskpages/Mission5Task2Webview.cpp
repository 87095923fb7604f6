/*
 * Opens a survey through the session's signals and stores the task once the survey is submitted.
 * Initialisation subscribes to the submit signal, builds the final address and raises the open
 * signal. The submit signal later hands OnTaskDone the address and a callback that closes the
 * survey, which runs only after the post succeeds.
 */
#include "webviews/taskpages/Mission5Task2Webview.h"

#include "engine/Debug.h"
#include "model/CoreGameModel.h"
#include "model/records/UserProfile.h"
#include "platform/culture/Uuid.h"
#include "platform/webview/Uri.h"
#include "services/session/PersistentService.h"

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains the marker is
    // not replaced again and the loop ends. The marker must not be empty, as it would then match
    // without end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string Mission5Task2Webview::PersonalisedUrl(std::string url, const std::string& guid,
                                                  const std::string& name)
{
    // With the guid g1, "?id=%{surveyguid}" becomes "?id=g1". The name goes in last, so marker
    // text inside a name is not filled with the guid.
    ReplaceAll(url, "%{surveyguid}", guid);
    ReplaceAll(url, "%{name}", platform::Uri::EncodeComponent(name));
    return url;
}

void Mission5Task2Webview::OnInitializeWebview(const std::string& surveyUrl, const std::string&,
                                               engine::RectTransform*, int64_t)
{
    Construct();
    auto* session = PersistentService::Instance();
    if (!session)
        return;
    engine::Ref<Mission5Task2Webview> self(this);
    // The subscription is made before the open signal is raised, so a submission cannot arrive
    // unheard.
    _submitted =
        session->OnSubmitedSurveyInWebView.Connect([self](std::string url, std::function<void()> close) {
            if (auto* task = self.Get())
                task->OnTaskDone(url, std::move(close));
        });
    std::string name;
    if (const auto& core = session->GetCoreGameModel(); core && core->GetUserProfile())
        name = core->GetUserProfile()->Name;
    // The address check below runs on the finished text, after both the protocol and the markers
    // are filled in. An unknown name leaves its marker empty.
    const std::string url = PersonalisedUrl(WithAssetProtocol(surveyUrl), platform::Uuid::NewV4(), name);
    if (!IsSurveyAddress(url)) {
        engine::Debug::LogError("E38010002: A survey must be an https address or a page of this device; not "
                                "opened",
                                this);
        return;
    }
    // The log stops at the '?', which keeps the query out of it; an address without one is logged
    // whole.
    engine::Debug::Log("User survey url : " + url.substr(0, url.find('?')), this);
    if (session->OnOpenSurveyInWebview.HasListeners())
        session->OnOpenSurveyInWebview.Raise(url);
}

void Mission5Task2Webview::OnTaskDone(const std::string& surveyUrl,
                                      std::function<void()> closeSurveyWebviewCallback)
{
    // Dropping the subscription first keeps a further submit signal from posting the task again.
    _submitted = {};
    auto headers = JsonHeaders();
    if (IsWebAddress(surveyUrl))
        headers.emplace_back("surveyUrl", surveyUrl);
    else
        engine::Debug::LogWarning("The survey's address is not a web address; it is not sent", this);
    Listen<std::string>(
        PostMissionData("{}", headers),
        [this, close = std::move(closeSurveyWebviewCallback)](const std::string& answer) {
            engine::Debug::Log("Post mission response: " + std::to_string(answer.size()) + " bytes", this);
            if (close)
                close();
        },
        [this](std::exception_ptr error) {
            engine::Debug::LogError("E238974893: Create mission data error: " + FailureText(error), this);
        });
}
