#pragma once

#include "engine/Ref.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// The device console's picture of the screen: the visible UI of the loaded scenes as indented
// text, popups (canvases drawn above) first. Buttons, toggles, input fields and sliders get
// numbers that `tap N` and `type N` use until the next picture.
class ScreenPrinter {
public:
    enum class ControlKind { Button, Toggle, InputField, Slider, Other };
    struct Control {
        engine::Ref<engine::GameObject> object;
        ControlKind kind{ControlKind::Other};
        std::string label;
    };

    // Rebuilds the picture and the numbered controls.
    std::string Print();
    // The control numbered n by the last Print (1-based), or none.
    const Control* ControlAt(int n) const;
    // The first visible control whose label reads the text (taken fresh from the scene).
    engine::GameObject* FindByLabel(const std::string& label);
    const std::vector<Control>& controls() const { return _controls; }

    // "[#####-----] 50%"
    static std::string Bar(float fraction, int width = 20);

private:
    void PrintObject(engine::GameObject* go, int depth, std::string& out);

    std::vector<Control> _controls;
};
