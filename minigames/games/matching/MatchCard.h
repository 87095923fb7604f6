#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/rx/Event.h"
#include "engine/ui/IStateWord.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

class InfomationResponse;

// What the matching game's two kinds of card share: the flags the game sets, the looks (normal,
// selected, greyed) through the InfomationResponse on the same object, the font switch, the link
// point where the connecting line ends, and leaving and re-entering the board. A card that has
// left the board (WasDone) ignores the looks and raises nothing until it is shown again.
class MatchCard : public engine::Component, public engine::IStateWord {
public:
    // One integer argument: the card's MatchId.
    using MatchResponse = engine::rx::Event<int>;
    static constexpr float kEffectSeconds = 0.2f;

    bool Interactable{false};
    bool IsSelected{false};
    bool WasDone{false};
    int MatchId{0};
    engine::Ref<engine::GameObject> circleLink;
    std::shared_ptr<engine::Font> normalFont;
    std::shared_ptr<engine::Font> selectedFont;

    void Select();
    void Enable();
    void Disable();
    void Hide();
    void Show();

    // "selected" or "greyed" for readers of the screen.
    std::string StateWord() const override;
    InfomationResponse* Response() const { return _response.Get(); }
    std::string Text() const;
    bool IsGreyed() const { return _greyed; }

protected:
    void OnEnable() override;
    // Touches count only on a touchable card still on the board.
    bool Takes() const { return Interactable && !WasDone; }

private:
    void Look(void (InfomationResponse::*effect)(float), float time, bool link,
              const std::shared_ptr<engine::Font>& font);

    engine::Ref<InfomationResponse> _response;
    bool _greyed{false};
};
