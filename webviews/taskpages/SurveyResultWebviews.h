#pragma once

#include "webviews/taskpages/IMissionWebview.h"

#include <optional>
#include <string>

// Mission 5's survey-result and mission-data pages: after each page load they fetch their data
// and hand it to the page (a survey answer byte for byte, the mission data re-written), may share
// a text through the share sheet, and store the page's result, closing on success.
class SurveyResultWebview : public IMissionWebview {
public:
    enum class Fetch { SurveysV3, SurveysV4, MissionData };
    struct Traits {
        Fetch fetch{Fetch::SurveysV3};
        std::string activation;          // the page function, e.g. "Mission5Task4"
        std::string donePath;            // e.g. "mission5-task4-done"
        bool shares{false};              // "mission5-task4-send-message" opens the share sheet
        bool fallsBack{false};           // a failed fetch activates with profile and mission data
        bool emptyDonePostsBraces{false}; // done without data or with empty data posts "{}"
    };
    virtual Traits traits() const = 0;

    void OnInitializeWebview(const std::string& taskUrl, const std::string& activationCode,
                             engine::RectTransform* webViewTransform, int64_t missionId) override;
    void DoSendMessage(const PageMessage& message);
    void OnTaskDone(const std::optional<std::string>& jsonDataOut);

protected:
    void OnMessageReceived(platform::WebView& webView, const PageMessage& message) override;
    engine::rx::Observable<std::string> GetSurveyDataByTaskId() const;
    engine::rx::Observable<std::string> GetMissionDataByTaskId(int64_t taskId) const;
    engine::rx::Observable<std::string> GetUserProfileData() const;

    int64_t _missionId{0};

private:
    void OnPageFinished();
    void Fallback();
};

// Page type "Mission5Task4" when the programme is neither ZXU nor DOLV.
class Mission5Task4Webview final : public SurveyResultWebview {
public:
    Traits traits() const override
    {
        return {Fetch::SurveysV3, "Mission5Task4", "mission5-task4-done", true, true, false};
    }
};
// Page type "Mission5Task3" of the ZXU programme: it answers the task-4 paths.
class ZXUMission5Task3Webview final : public SurveyResultWebview {
public:
    Traits traits() const override
    {
        return {Fetch::SurveysV4, "Mission5Task3", "mission5-task4-done", true, false, false};
    }
};
// Page type "Mission5Task4" of the ZXU programme: no share sheet.
class ZXUMission5Task4Webview final : public SurveyResultWebview {
public:
    Traits traits() const override
    {
        return {Fetch::SurveysV4, "Mission5Task4", "mission5-task4-done", false, false, false};
    }
};
// Page type "Mission5Task5": the task's mission data, activation before the language call.
class Mission5Task5Webview final : public SurveyResultWebview {
public:
    Traits traits() const override
    {
        return {Fetch::MissionData, "Mission5Task5", "mission5-task5-done", false, false, true};
    }
};
