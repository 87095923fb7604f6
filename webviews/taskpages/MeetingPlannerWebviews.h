#pragma once

#include "webviews/taskpages/IMissionWebview.h"

#include <optional>
#include <string>

// The meeting planners: the fourth task of missions 1 to 4 and the DOLV programme's mission-5
// planner. Opened from a task list (no activation call), the page is activated after each load
// with {"userProfile": …, "missionData": …} fetched together; reopened from a meeting note, the
// notes page's activation call runs instead. Edits PUT the mission data ("missionData" wins) or
// the profile; done POSTs the result, refreshes the notes and closes (also when the refresh fails).
class MeetingPlannerWebview : public IMissionWebview {
public:
    // What sets the members of the family apart.
    struct Traits {
        int mission{2};            // the number in the activation call and the message paths
        bool closeRefreshesNotes{false}; // "task-close" refreshes the notes, then closes
        bool emptyDonePostsBraces{false}; // done without data or with empty data posts "{}"
        bool otherPathsLogError{false};   // anything else logs "E87384783: Invalid case!"
        bool logsTaskId{false};           // the own activation logs "Task ID: "
    };
    virtual Traits traits() const = 0;

    void OnInitializeWebview(const std::string& taskUrl, const std::string& activationCode,
                             engine::RectTransform* webViewTransform, int64_t missionId) override;
    void OnTaskEdit(const std::string& jsonDataOut);
    void OnTaskDone(const std::optional<std::string>& jsonDataOut);

    std::string ActivationFunction() const;
    std::string EditMessage() const;
    std::string DoneMessage() const;
    int64_t MissionDataId() const { return _missionId; }

protected:
    void OnMessageReceived(platform::WebView& webView, const PageMessage& message) override;
    engine::rx::Observable<std::string> GetUserProfileData() const;
    engine::rx::Observable<std::string> GetMissionDataByTaskId(int64_t taskId) const;

private:
    void OwnActivation();
    void RefreshNotesThenClose();

    int64_t _missionId{0};
};

class Mission1Task4Webview final : public MeetingPlannerWebview {
public:
    Traits traits() const override { return {1, true, true, true, true}; }
};
class Mission2Task4Webview final : public MeetingPlannerWebview {
public:
    Traits traits() const override { return {2, false, false, false, true}; }
};
class Mission3Task4Webview final : public MeetingPlannerWebview {
public:
    Traits traits() const override { return {3, true, false, false, true}; }
};
class Mission4Task4Webview final : public MeetingPlannerWebview {
public:
    Traits traits() const override { return {4, false, false, false, false}; }
};
class DOLVMission5Task4Webview final : public MeetingPlannerWebview {
public:
    Traits traits() const override { return {5, false, false, false, false}; }
};
