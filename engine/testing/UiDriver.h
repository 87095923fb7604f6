#pragma once

#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/testing/TestDriver.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class InputField;
} // namespace engine

namespace engine::testing {

// UI verbs for tests, over a TestDriver: each pointer verb injects one touch and runs one frame,
// so the scene sees touches as a device would deliver them. Points are screen pixels. The scene
// needs an enabled EventSystem for pointer events to reach the UI.
class UiDriver {
public:
    explicit UiDriver(TestDriver& driver) : _driver(driver) {}

    // An object by slash path (inactive ones included), or the first active object whose text
    // label reads the given text (rich-text tags left out); none when absent.
    GameObject* Find(std::string_view path) const;
    GameObject* FindByLabel(std::string_view text) const;

    // The centre of the object's rectangle, in screen pixels.
    Vector2 CenterOf(const GameObject*) const;
    // The topmost hit at a point, or none.
    GameObject* HitAt(Vector2) const;

    // Down and up at the element's centre. False when the element is missing or inactive (no
    // touch is sent then).
    bool Tap(const GameObject*);
    bool Tap(std::string_view path);
    bool TapLabel(std::string_view text);
    void TapAt(Vector2);

    void Press(Vector2, int fingerId = 0);
    void Move(Vector2, int fingerId = 0);
    void Release(Vector2, int fingerId = 0);
    void Cancel(Vector2, int fingerId = 0);

    // Press at the element's centre, move in steps (one frame each) to the target, release there.
    bool Drag(const GameObject* element, const GameObject* target, int steps = 5);
    bool Drag(const GameObject* element, Vector2 target, int steps = 5);
    void DragPoints(Vector2 from, Vector2 to, int steps = 5);
    // A touch from a point travelling (dx, dy) over the frames, then lifted.
    void Swipe(Vector2 from, float dx, float dy, int frames = 5);

    // Taps the field, types each character (one value change each), and submits when asked.
    bool Type(const GameObject* inputField, std::string_view text, bool submit = false);

    // Reads; empty or defaults when the object or component is missing.
    std::string TextOf(const GameObject*) const;    // the first text label on it or below it
    Color ColorOf(const GameObject*) const;         // its graphic's colour
    float AlphaOf(const GameObject*) const;         // graphic alpha times canvas-group alphas
    bool IsActive(const GameObject*) const;         // active in hierarchy
    bool IsInteractable(const GameObject*) const;   // its control, with the groups above
    // Every visible label's text under the object, in hierarchy order.
    std::vector<std::string> TextsUnder(const GameObject*) const;

private:
    TestDriver& _driver;
};

} // namespace engine::testing
