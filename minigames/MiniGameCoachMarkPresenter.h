#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"

#include <vector>

class MiniGamePresenterV2;

// Raises chosen game tiles' icons above the rest of the screen until it is closed. The role-play
// tile (a 3D simulation) is never raised.
class MiniGameCoachMarkPresenter : public engine::Component {
public:
    static constexpr const char* kLogTag = "MiniGameCoachMarkPresenter";
    static constexpr int kSortingOrder = 2;

    engine::Ref<engine::Button> _closeButton;

    void HighlightMinigames(const std::vector<MiniGamePresenterV2*>& miniGames);
    void CloseCoachMark();
    size_t HighlightedCount() const { return _highlightMiniGames.size(); }

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<MiniGamePresenterV2>> _highlightMiniGames;
};
