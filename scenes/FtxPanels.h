#pragma once

namespace engine {
class GameObject;
class Prefab;
} // namespace engine
class ContextSliders;
class FTXPanelPresenter;
class NavigationController;

// The first-time experience of the "Main" scene, built in code into the navigation's FTX panel.
class FtxPanels {
public:
    // Fills the FTX panel; a navigation without one is logged and left as it is.
    static FTXPanelPresenter* Build(NavigationController* navigation);
    // The screen on an object of its own (the FTX panel, or the gallery's); it starts when the
    // object is made active.
    static FTXPanelPresenter* BuildScreen(engine::GameObject* panel);
    // The older slide show, built closed into `parent` (the gallery shows it).
    static ContextSliders* BuildOlderSlideShow(engine::GameObject* parent);
    // One context slide.
    static engine::Prefab ContextDeckTemplate();
};
