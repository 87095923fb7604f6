#pragma once

#include <memory>

struct AudioObject;
namespace engine {
class GameObject;
class Scene;
} // namespace engine

// The interface sounds the scenes set on their controls, as a device build's scenes carry them:
// a click on every button (`PlayButtonClickFx`) and answer tile (`PlaySFXOnClickResponseButton`),
// and a chime on every popup each time it shows (`PlaySFXOnShow`). Placed on what a scene holds
// once it is built, on each copy of a template as it is made, and on what came since whenever a
// finger comes down; the sounds are made here (short tones), one definition each per engine.
class UiSounds {
public:
    // From now on every scene load places the sounds in the new scene, and every first touch in
    // the loaded scenes.
    static void PlaceOnEveryLoad();
    static void PlaceIn(engine::Scene& scene);
    // `shownPopupsToo`: a popup already shown gets its chime too (a copy being made shows it now).
    static void PlaceUnder(engine::GameObject& root, bool shownPopupsToo);

    static std::shared_ptr<AudioObject> Click();
    static std::shared_ptr<AudioObject> PopupShown();
};
