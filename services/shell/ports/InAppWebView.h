#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {
class GameObject;
class RectTransform;
} // namespace engine

// The embedded web view the in-app browser shows pages in. The platform's web view implements it;
// the listeners are given a factory that puts one on the browser object.
class InAppWebView {
public:
    // A navigation to the web view's message scheme: its path and arguments.
    using MessageHandler =
        std::function<void(const std::string& path, const std::map<std::string, std::string>& args)>;
    using Factory =
        std::function<InAppWebView*(engine::GameObject* browserObject, engine::RectTransform* frame)>;

    virtual ~InAppWebView() = default;
    virtual void SetMessageHandler(MessageHandler handler) = 0;
    virtual void LoadHTMLString(const std::string& html, const std::string& baseUrl) = 0;
    virtual void Show(float fadeSeconds) = 0;
    virtual void Hide(float fadeSeconds) = 0;
};
