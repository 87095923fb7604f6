#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventHandlers.h"

#include <memory>

namespace engine {

class Graphic;
class Image;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
    float colorMultiplier{1};
    float fadeDuration{0.1f};
};

struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// A control that takes input while interactable (its own flag and the canvas groups above), with
// a look per state: a colour tint (recorded) or sprites swapped on the target image.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap, Animation };

    bool interactable() const { return _interactable; }
    void SetInteractable(bool);
    // The own flag, the groups above, and active and enabled.
    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }

    Graphic* targetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* g);
    Image* image() const;

    Transition transition() const { return _transition; }
    void SetTransition(Transition t);
    const ColorBlock& colors() const { return _colors; }
    void SetColors(const ColorBlock& c);
    const SpriteState& spriteState() const { return _spriteState; }
    void SetSpriteState(const SpriteState& s);

    SelectionState currentSelectionState() const;
    // The tint the current state asks for (what a renderer would multiply the graphic by).
    Color currentTint() const;
    bool isPointerInside() const { return _pointerInside; }
    bool isPointerDown() const { return _pointerDown; }

    void Select();

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

private:
    bool _interactable{true};
    Ref<Graphic> _targetGraphic;
    Transition _transition{Transition::ColorTint};
    ColorBlock _colors;
    SpriteState _spriteState;
    bool _pointerInside{false};
    bool _pointerDown{false};
    bool _selected{false};
};

} // namespace engine
