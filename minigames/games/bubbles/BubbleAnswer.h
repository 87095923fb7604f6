#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/ui/IStateWord.h"
#include "engine/ui/Image.h"
#include "engine/ui/ReorderableListElement.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>
#include <vector>

// One answer bubble: a response text on a draggable element of its spawn point's list, with its
// looks at rest, while dragged, after a drop (then it goes 0.5 s later) and when it disappears.
class BubbleAnswer : public engine::Component, public engine::IStateWord {
public:
    struct BubbleColorState {
        engine::Color NormalColor{engine::Color::white()};
        engine::Color DragColor{1, 0, 1, 1};
        engine::Color DropColor{0.5f, 0.5f, 0.5f, 1};
    };
    static constexpr float kLookSeconds = 0.3f;
    static constexpr float kDropLookSeconds = 0.2f;
    static constexpr float kDestroyAfterDropSeconds = 0.5f;

    engine::Ref<engine::Text> _textContent;
    BubbleColorState _textContentColor;
    engine::Ref<engine::Image> _background;
    BubbleColorState _backgroundColor;
    engine::Ref<engine::Shadow> _backgroundShadow;
    BubbleColorState _shadowColor;
    int _normalShadowDistance{3};
    int _dragShadowDistance{7};
    engine::Ref<engine::Image> _normalInsideStroke;
    BubbleColorState _normalInsideStrokeColor;
    engine::Ref<engine::Image> _selectedInsideStroke;
    BubbleColorState _selectedInsideStrokeColor;

    std::string TextContent() const;
    void Init(const std::string& textContent);

    void PlayNormalEffect();
    void PlayDragEffect();
    void PlayDropEffect();
    void PlayDisapearEffect();

    void ColorTo(engine::Graphic* graphic, const engine::Color& to, float time);
    void ShadowColorTo(engine::Shadow* shadow, const engine::Color& to, float time);
    void ShadowDistanceTo(engine::Shadow* shadow, float distance, float time);

    // "floating" while its spawn point refuses dragging (the float-in), for the console.
    std::string StateWord() const override;

protected:
    void Start() override;
    void OnDestroy() override { UnRegisterEvent(); }

private:
    using Pick = engine::Color BubbleColorState::*;
    void RegisterEvent();
    void UnRegisterEvent();
    void GrabbebHandler() { PlayDragEffect(); }
    void DroppedHandler() { PlayDropEffect(); }
    void ReturnOriginalHandler() { PlayNormalEffect(); }
    // Stops the tweens on the bubble and its parts, then tweens the four graphics and the shadow.
    void Look(Pick pick, const engine::Color* fixed, float time);

    engine::Ref<engine::ReorderableListElement> _reorderList;
    std::vector<engine::Connection> _events;
};
