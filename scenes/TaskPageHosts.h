#pragma once

namespace engine {
class GameObject;
}
class TaskPageFailurePopup;
class WebviewController;

// Puts the task-page host on a screen's holder object, as the scene would: the pages occupy the
// holder's rectangle, and a dimming cover (hidden until a page shows) lies over the holder's
// content, and a page that cannot be opened is told on the host's own failure popup. Call it once
// the holder's content is built and before the holder is activated.
class TaskPageHosts {
public:
    static WebviewController* Place(engine::GameObject* holder);
    // The failure popup, hidden, on a canvas of its own above the loading overlay.
    static TaskPageFailurePopup* BuildFailurePopup();
};
