#pragma once

#include "engine/Ref.h"
#include "engine/Vector2.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class UILineRenderer;
} // namespace engine
class MeshTextOpenHyperlinks;

// The device console's picture of the screen: the visible UI of the loaded scenes as indented
// text, popups (canvases drawn above) first. Buttons, toggles, input fields and sliders get
// numbers that `tap N`, `type N` and `drag N` use until the next picture, and so do other pointer
// targets (anything that takes a press, a click or a drag) and the lists that take drops. What
// lies outside the screen or outside a mask is left out; a control whose centre something drawn
// above covers is listed without a number, marked "(covered)". A view that reports a state word
// shows it after its label. A line being drawn shows which controls it joins. A button with an
// on/off switch reads as a switch with its side, a choice list as a dropdown with its numbered
// options, and each link of a rich-text label that opens links as a control of its own.
class ScreenPrinter {
public:
    enum class ControlKind {
        Button,
        Toggle,
        InputField,
        Slider,
        Dropdown,
        Link,
        PointerTarget,
        DropTarget,
        Other
    };
    struct Control {
        engine::Ref<engine::GameObject> object;
        ControlKind kind{ControlKind::Other};
        std::string label;
        // Where a tap lands, when not at the object's centre (a link's first visible character).
        std::optional<engine::Vector2> point;
    };

    // Rebuilds the picture and the numbered controls.
    std::string Print();
    // The control numbered n by the last Print (1-based), or none.
    const Control* ControlAt(int n) const;
    // The first visible control whose label reads the text (taken fresh from the scene); a covered
    // one counts only when no uncovered one has the label.
    engine::GameObject* FindByLabel(const std::string& label);
    // Rebuilds the picture, numbering only the controls that read the text; whether a visible
    // text, or the label of an uncovered control, reads it (rich-text tags left out).
    bool Shows(const std::string& text);
    // Whether something drawn above covers the object's centre.
    static bool IsCovered(const engine::GameObject* go);
    // The label of a control: its first visible text.
    static std::string LabelOf(const engine::GameObject* go);
    const std::vector<Control>& controls() const { return _controls; }

    // "[#####-----] 50%"
    static std::string Bar(float fraction, int width = 20);

private:
    void PrintObject(engine::GameObject* go, int depth, std::string& out);
    // The links of a label that opens them, each a control whose tap lands on its first visible
    // character.
    void PrintLinks(const MeshTextOpenHyperlinks& links, bool covered, const std::string& indent,
                    std::string& out);
    // `"A" - "B"`: each end named by the control under it, else by its screen point.
    std::string LineEnds(const engine::UILineRenderer& line) const;

    std::vector<Control> _controls;
    std::vector<Control> _covered;
    std::vector<std::string> _shownTexts;
    // While Shows looks for a text: only controls with that label are numbered (or found covered).
    const std::string* _wanted{nullptr};
};
