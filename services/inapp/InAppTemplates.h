#pragma once

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

// The in-app listeners' parts, built in code: the browser panel and the popup templates.
class InAppTemplates {
public:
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
