#pragma once

#include "engine/Signal.h"
#include "webviews/taskpages/IMissionWebview.h"

#include <functional>
#include <string>

// The survey task: no page of its own. It personalises the task's survey URL ("%{surveyguid}"
// and "%{name}"), opens it in the survey browser and records the task ("{}" with the URL the
// browser opened) when the browser reports the survey submitted.
class Mission5Task2Webview : public IMissionWebview {
public:
    void OnInitializeWebview(const std::string& surveyUrl, const std::string& activationCode,
                             engine::RectTransform* webViewTransform, int64_t missionId) override;
    void OnTaskDone(const std::string& surveyUrl, std::function<void()> closeSurveyWebviewCallback);

    // Every "%{surveyguid}" becomes the GUID and every "%{name}" the name as a query value.
    static std::string PersonalisedUrl(std::string url, const std::string& guid, const std::string& name);

private:
    engine::Connection _submitted;
};
