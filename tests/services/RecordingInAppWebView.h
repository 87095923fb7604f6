#pragma once

#include "engine/Component.h"
#include "services/shell/ports/InAppWebView.h"

#include <string>
#include <utility>

// A web view that records what it is asked to load and whether it shows; tests drive its message
// handler as a page would.
class RecordingInAppWebView : public engine::Component, public InAppWebView {
public:
    void SetMessageHandler(MessageHandler h) override { handler = std::move(h); }
    void LoadHTMLString(const std::string& html, const std::string& base) override
    {
        loaded = html;
        baseUrl = base;
    }
    void Show(float) override { shown = true; }
    void Hide(float) override { shown = false; }
    MessageHandler handler;
    std::string loaded, baseUrl;
    bool shown{false};
};
