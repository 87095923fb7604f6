#pragma once

#include "engine/Component.h"

namespace engine {

class GameObject;

// Group opacity and input switches for an object and its descendants.
class CanvasGroup : public Component {
public:
    float alpha() const { return _alpha; }
    void SetAlpha(float a);
    bool interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { _blocksRaycasts = v; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v) { _ignoreParentGroups = v; }

    // What the enabled groups on the object and its ancestors allow (up to one that ignores its
    // parents' groups).
    static float GroupAlpha(const GameObject*);
    static bool AllowsRaycasts(const GameObject*);
    static bool AllowsInteraction(const GameObject*);

private:
    float _alpha{1};
    bool _interactable{true};
    bool _blocksRaycasts{true};
    bool _ignoreParentGroups{false};
};

} // namespace engine
