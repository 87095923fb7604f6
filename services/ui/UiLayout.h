#pragma once

#include "engine/Color.h"
#include "engine/Vector2.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

// Small builders of UI objects built in code, shared by every scene builder. Rows and columns place
// their children one after the other at the children's own sizes, so no two controls overlap.
class UiLayout {
public:
    static constexpr engine::Vector2 kTextSize{320, 50};
    static constexpr engine::Vector2 kButtonSize{240, 70};
    static constexpr engine::Vector2 kBarSize{240, 20};
    // A button's face where its screen sets no colour of its own.
    static constexpr engine::Color kButtonColor{0.80f, 0.87f, 0.97f, 1};

    static engine::RectTransform* Rect(engine::GameObject* go);
    // A root object with a canvas drawn at `sortingOrder` (higher is drawn above).
    static engine::GameObject* Canvas(const std::string& name, int sortingOrder);
    // A child that fills its parent.
    static engine::GameObject* Stretched(const std::string& name, engine::GameObject* parent);
    // A child spanning the fractions of its parent from `min` to `max`.
    static engine::GameObject* Area(const std::string& name, engine::GameObject* parent, engine::Vector2 min,
                                    engine::Vector2 max);
    // A child spanning a band of its parent (fractions of its width and height).
    static engine::GameObject* Band(const std::string& name, engine::GameObject* parent, float yMin,
                                    float yMax, float xMin = 0, float xMax = 1);
    // A child of a fixed size.
    static engine::GameObject* Sized(const std::string& name, engine::GameObject* parent,
                                     engine::Vector2 size);
    // A child of the given size centred at the given fraction of its parent.
    static engine::GameObject* Centred(const std::string& name, engine::GameObject* parent,
                                       engine::Vector2 at, engine::Vector2 size);
    static void Row(engine::GameObject* go);
    static void Column(engine::GameObject* go);
    static engine::Text* AddText(const std::string& name, engine::GameObject* parent,
                                 const std::string& text = {}, engine::Vector2 size = kTextSize);
    // A text whose label carries a localisation key; with `follow` the label sets the text itself.
    static engine::Text* AddLocalizedText(const std::string& name, engine::GameObject* parent,
                                          const std::string& key, const std::string& text, bool follow);
    // A button with an image and, when given, a label text.
    static engine::Button* AddButton(const std::string& name, engine::GameObject* parent,
                                     const std::string& label, engine::Vector2 size = kButtonSize);
    // A button whose label follows the localisation key, showing `fallback` until a table has it.
    static engine::Button* AddLocalizedButton(const std::string& name, engine::GameObject* parent,
                                              const std::string& key, const std::string& fallback,
                                              engine::Vector2 size = kButtonSize);
    // A bar: a filled image named after what it measures.
    static engine::Image* AddBar(const std::string& name, engine::GameObject* parent);
    // A popup's light card ("Card") behind its message and buttons, so that their dark words do
    // not lie on the shade or on the screen below; added first, so it is drawn under them.
    static engine::Image* AddCard(engine::GameObject* popup, engine::Vector2 at, engine::Vector2 size);
};
