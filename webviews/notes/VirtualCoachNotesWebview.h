#pragma once

#include "webviews/taskpages/IMissionWebview.h"

#include <cstdint>
#include <optional>
#include <string>

// The page of one coach note (a virtual-coach conversation's saved mission data), opened from the
// knowledge base through the notes page. An edit goes into the knowledge base held in memory and
// to the backend; closing fetches the notes again first.
class VirtualCoachNotesWebview : public IMissionWebview {
public:
    void OnInitializeWebview(const std::string& taskUrl, const std::string& activationCode,
                             engine::RectTransform* webViewTransform, int64_t missionId) override;
    void OnNoteEdit(const std::optional<std::string>& jsonDataOut);
    int64_t MissionId() const { return _missionId; }

protected:
    void OnMessageReceived(platform::WebView& webView, const PageMessage& message) override;

private:
    void RefreshNotesThenClose();

    int64_t _missionId{0};
};
