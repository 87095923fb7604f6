#pragma once

#include "webviews/taskpages/IMissionWebview.h"

#include <optional>
#include <string>

// The third task of each mission: a page whose result is stored as the task's mission data. The
// five controllers behave alike; they differ only in the mission number of their activation call
// ("window.Kivra.Mission{n}Task3()") and done message ("mission{n}-task3-done"). The page stays
// open after a done message; "task-close" closes it.
class Task3Webview : public IMissionWebview {
public:
    void OnInitializeWebview(const std::string& taskUrl, const std::string& activationCode,
                             engine::RectTransform* webViewTransform, int64_t missionId) override;
    // Posts the result as it came; a done message without data posts nothing.
    void OnTaskDone(const std::optional<std::string>& jsonDataOut);

    virtual int Mission() const = 0;
    std::string ActivationCall() const;
    std::string DoneMessage() const;

protected:
    void OnMessageReceived(platform::WebView& webView, const PageMessage& message) override;
};

class Mission1Task3Webview final : public Task3Webview {
public:
    int Mission() const override { return 1; }
};
class Mission2Task3Webview final : public Task3Webview {
public:
    int Mission() const override { return 2; }
};
class Mission3Task3Webview final : public Task3Webview {
public:
    int Mission() const override { return 3; }
};
class Mission4Task3Webview final : public Task3Webview {
public:
    int Mission() const override { return 4; }
};
class Mission5Task3Webview final : public Task3Webview {
public:
    int Mission() const override { return 5; }
};
