#pragma once

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

class AnalyticsInAppMessengerListener;
class InAppMessageListener;
class InAppUserSource;

// The in-app listeners and their parts, built in code: the browser panel and the popup templates.
class InAppTemplates {
public:
    // The listener of the "Main" scene under its canvas: the browser panel (title, back button,
    // the platform's web view), the badge notice and the survey prompt templates.
    static InAppMessageListener* BuildMainListener(engine::GameObject* canvas);
    // The analytics listener of the start scene, kept across loads: its modal and survey templates,
    // the platform's web view and the trainee's id from `users`. It names itself to the current
    // analytics SDK as the receiver of in-app messages.
    static AnalyticsInAppMessengerListener* BuildAnalyticsListener(InAppUserSource* users);
    // A "Main" scene being built gives the kept analytics listener, when there is one, its canvas:
    // the browser panel and the slide-up's resting place are built under it, and popups go there.
    static void AttachAnalyticsListener(engine::GameObject* canvas);

    // A hidden full-screen panel: the page title, a back button and the rectangle the web view fills.
    struct BrowserPanel {
        engine::GameObject* popup{nullptr};
        engine::Text* title{nullptr};
        engine::Button* back{nullptr};
        engine::RectTransform* frame{nullptr};
    };
    static BrowserPanel BuildBrowserPanel(engine::GameObject* canvas, const std::string& name);

    // Where a banner comes to rest: its top at the canvas's top edge.
    static engine::Transform* BuildSlideDownDest(engine::GameObject* canvas, const std::string& name);
    // The badge notice: icon, singular and plural titles, content and a close button.
    static engine::Prefab BadgeNotice(engine::Ref<engine::Transform> slideDownDest);
    // A slide-up message of the analytics service: icon, content and a close button.
    static engine::Prefab MessageSlideUp(engine::Ref<engine::Transform> slideDownDest);
    // A modal message over a dimmed background: header, message, one or two buttons and a close
    // button.
    static engine::Prefab ModalPopup(int buttons);
    static engine::Prefab SurveyPrompt();
};
