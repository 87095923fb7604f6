#pragma once

#include "engine/Vector2.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

// Small builders of the training panels' UI objects, built in code.
class TrainingUi {
public:
    static engine::RectTransform* Rect(engine::GameObject* go);
    // A child that fills its parent.
    static engine::GameObject* Stretched(const std::string& name, engine::GameObject* parent);
    // A child of a fixed size, anchored at the parent's centre.
    static engine::GameObject* Sized(const std::string& name, engine::GameObject* parent,
                                     engine::Vector2 size);
    static engine::Text* AddText(const std::string& name, engine::GameObject* parent,
                                 const std::string& text = {});
    // A text whose label carries a localisation key; with `follow` the label sets the text itself.
    static engine::Text* AddLocalizedText(const std::string& name, engine::GameObject* parent,
                                          const std::string& key, const std::string& text, bool follow);
    // A button with an image and a label text (the label reads the given text).
    static engine::Button* AddButton(const std::string& name, engine::GameObject* parent,
                                     const std::string& label);
    // A bar: a filled image named after what it measures.
    static engine::Image* AddBar(const std::string& name, engine::GameObject* parent);
};
