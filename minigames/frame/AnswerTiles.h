#pragma once

#include "engine/Ref.h"
#include "engine/Signal.h"

#include <functional>
#include <string>
#include <vector>

class InfomationResponse;
class ResponseButton;

// The answer tiles of a tile game: each tile's ResponseButton, with its InfomationResponse look on
// the same object. The game fills the captions, switches touches and plays the looks through it;
// the scene sets the tiles. Only the first _maxTiles tiles take part.
class AnswerTiles {
public:
    static constexpr float kEffectSeconds = 0.2f;
    using Effect = void (InfomationResponse::*)(float);

    std::vector<engine::Ref<ResponseButton>> _buttons;
    int _maxTiles{4};

    AnswerTiles();
    ~AnswerTiles();
    AnswerTiles(const AnswerTiles&) = delete;
    AnswerTiles& operator=(const AnswerTiles&) = delete;

    int Count() const;
    ResponseButton* Button(int index) const;
    InfomationResponse* Look(int index) const;

    // A click on tile i answers i; a press shows the select look at once and a slide off the
    // normal look. Binding again ends the earlier bindings; they end with these tiles too. Every
    // tile is hidden until a question fills it: a game with no question shows no scene caption.
    void Bind(std::function<void(int)> answer);
    // Shows the first `shown` tiles, each filled by `fill`, and hides the rest (those past
    // _maxTiles too), so a stale caption can never be tapped.
    void Fill(int shown, const std::function<void(int, InfomationResponse&)>& fill);
    void Fill(const std::vector<std::string>& captions);

    void SetInteractive(bool on);
    void Select(int index) const;
    void Deselect(int index) const;
    void PlayAll(Effect effect, float time) const;
    // The answered tile shows right or wrong, every other tile the disabled look.
    void PlayAnswered(int index, bool right) const;
    void DisableAllExceptOne(int index) const;

private:
    std::vector<engine::Connection> _bindings;
};
