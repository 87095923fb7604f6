#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rx/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IStateWord.h"

#include <array>

namespace engine {
class GameObject;
class Text;
} // namespace engine

enum class BlankAnswerState { Normal = 0, Selecting = 1, Choiced = 2 };

// One coloured part of an answer chip and its colour in each look.
struct BlankAnswerColor {
    engine::Ref<engine::Graphic> Target;
    engine::Color NormalColor{engine::Color::white()};
    engine::Color SelectColor{1, 0.92156863f, 0.015686275f, 1};
    engine::Color DropColor{1, 0.92156863f, 0.015686275f, 1};
    engine::Color GoodColor{0, 1, 0, 1};
    engine::Color BadColor{1, 0, 0, 1};
};

// An answer chip of the fill-in-the-blank game: reports presses and releases, and shows its state
// by colour fades of four parts. Idle in a slot it is Normal, held after a pick from a slot
// Selecting, lying in a blank Choiced; only the game changes the state.
class FillInTheBlankAnswerView : public engine::Component,
                                 public engine::IPointerDownHandler,
                                 public engine::IPointerUpHandler,
                                 public engine::IStateWord {
public:
    using FillAnswerViewResponse = engine::rx::Event<engine::GameObject*>;

    BlankAnswerState AnswerState{BlankAnswerState::Normal};
    FillAnswerViewResponse pickedEvent;
    FillAnswerViewResponse unTappedEvent;
    BlankAnswerColor _background;
    BlankAnswerColor _shadow;
    BlankAnswerColor _normalBolder;
    BlankAnswerColor _highlightBolder;
    engine::Ref<engine::Text> _label;

    // The chip's word.
    std::string Text() const;
    void SetText(const std::string& text);

    void PlayNormalEffect(float time);
    void PlaySelectEffect(float time);
    void PlayDropEffect(float time);
    void PlayGoodEffect(float time);
    void PlayBadEffect(float time);
    void ColorTo(engine::Graphic* graphic, const engine::Color& to, float time);

    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    std::string StateWord() const override;

private:
    using Pick = engine::Color BlankAnswerColor::*;
    void Play(Pick pick, float time);
};
