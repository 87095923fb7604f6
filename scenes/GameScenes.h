#pragma once

#include "model/MiniGameLocalModel.h"

#include <vector>

// The scenes the game tiles load: one per scene name of the game table. A game, role-play or
// mission whose builder lives with its screen is registered here by name; every other name of the
// table gets an empty scene until its screen lands.
class GameScenes {
public:
    // The shipped game table's scenes.
    static void Register();
    static void Register(const std::vector<MiniGameLocalModel::MiniGameReference>& gameTable);
};
