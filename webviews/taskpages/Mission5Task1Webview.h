#pragma once

#include "engine/Signal.h"
#include "webviews/taskpages/IMissionWebview.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The message composer: the trainee writes invitations to a survey and shares each through the
// share sheet; "next" keeps the message shared last; done stores the task's mission data and then
// posts the kept messages against the new record, and the page closes. The page can open the
// survey in the survey browser and shows again when that closes.
class Mission5Task1Webview : public IMissionWebview {
public:
    // "Message" and "Name", in that order.
    using Sms = std::vector<std::pair<std::string, std::string>>;

    void OnInitializeWebview(const std::string& taskUrl, const std::string& activationCode,
                             engine::RectTransform* webViewTransform, int64_t missionId) override;

    void DoSendMessage(const PageMessage& message);
    void SaveAMessage();
    void OnTaskDone(const std::string& jsonData);
    void OnOpenSurvey(const PageMessage& message);
    void SendSMSByApi(int64_t missionDataId);
    void OnCloseSurvey();

    // The posted form of the kept messages: a compact array, null for an empty entry.
    static std::string MessagesJson(const std::vector<std::optional<Sms>>& messages);

    const std::string& SenderText() const { return _senderText; }
    const std::vector<std::optional<Sms>>& KeptMessages() const { return _listSMS; }
    const std::optional<std::string>& SurveyUrl() const { return _surveyUrl; }
    int64_t MissionDataId() const { return _missionDataId; }

protected:
    void OnMessageReceived(platform::WebView& webView, const PageMessage& message) override;

private:
    int64_t _missionDataId{0};
    std::vector<std::optional<Sms>> _listSMS;
    std::optional<Sms> _sms;
    std::optional<std::string> _surveyUrl;
    std::string _senderText;
    engine::Connection _closeSurvey;
};
