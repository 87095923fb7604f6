#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "foundation/SceneSingleton.h"

namespace ZarvoHelper::UI {

// The show-and-hide panel as a scene singleton. Unlike PopupView it does not look for its content
// and it raises its event on every call; without content the calls only raise the events.
template <class T> class SingletonPopupView : public SceneSingleton<T> {
public:
    engine::Ref<engine::GameObject> content;
    engine::EditorEvent<> onShow;
    engine::EditorEvent<> onHide;

    void Show()
    {
        if (content)
            content->SetActive(true);
        onShow.Invoke();
    }

    void Hide()
    {
        if (content)
            content->SetActive(false);
        onHide.Invoke();
    }
};

} // namespace ZarvoHelper::UI
