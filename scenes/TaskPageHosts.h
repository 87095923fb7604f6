#pragma once

namespace engine {
class GameObject;
}
class WebviewController;

// Puts the task-page host on a screen's holder object, as the scene would: the pages occupy the
// holder's rectangle, and a dimming cover (hidden until a page shows) lies over the holder's
// content. Call it once the holder's content is built and before the holder is activated.
class TaskPageHosts {
public:
    static WebviewController* Place(engine::GameObject* holder);
};
