#pragma once

#include "engine/Vector2.h"

#include <string>

class NavigationController;
namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class ScrollRect;
class Transform;
} // namespace engine

// The pieces the panel builders share.
class PanelParts {
public:
    // The navigation's panel object of that name, made inactive so its screen acts only when
    // shown; none (logged) when the navigation has no such panel.
    static engine::GameObject* PanelObject(NavigationController* navigation, const std::string& name);
    // A stretched child built inactive, so that its components wake with every field set.
    static engine::GameObject* Holder(const std::string& name, engine::GameObject* panel);
    // A template's root, inactive while its fields are set so that it wakes complete.
    static engine::GameObject* TemplateRoot(const std::string& name, engine::Transform* parent,
                                            engine::Vector2 size);
    // A vertical list in a band of its parent: the scroll view and its growing content.
    static engine::ScrollRect* VerticalList(const std::string& name, engine::GameObject* parent, float yMin,
                                            float yMax, engine::RectTransform*& content);
    // A popup of Main above the panels: hidden (transparent, taking no touch) until its event comes.
    static engine::GameObject* PopupRoot(const std::string& name, engine::GameObject* canvas,
                                         engine::CanvasGroup*& group);
};
