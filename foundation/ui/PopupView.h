#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Signal.h"

namespace ZarvoHelper::UI {

// A show-and-hide panel: its visible part is the child "Content", shown by activating it.
class PopupView : public engine::Component {
public:
    engine::Ref<engine::GameObject> content;
    engine::EditorEvent<> onShow;
    engine::EditorEvent<> onHide;

    // Takes the child "Content", or creates one, when no content is set.
    void FindContent();
    bool IsShown();
    bool IsHidden() { return !IsShown(); }
    void Show();
    void Hide();
    // Shows this popup and hides every other active one.
    void ShowOnlyMe();
};

} // namespace ZarvoHelper::UI
