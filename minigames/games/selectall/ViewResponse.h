#pragma once

#include "engine/ui/IStateWord.h"
#include "minigames/frame/InfomationResponse.h"

// One option cell of the select-all game: the answer tile's text and looks, and whether the
// trainee has selected it (the game sets and clears the flag).
class ViewResponse : public InfomationResponse, public engine::IStateWord {
public:
    bool WasSelected{false};

    std::string StateWord() const override { return WasSelected ? "selected" : std::string(); }
};
