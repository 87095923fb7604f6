#pragma once

#include "engine/Prefab.h"

#include <memory>

class ScenarioBadgesAsset;

// The templates of the training panels: each builds a fresh object tree under a parent, with its
// component's fields set as a scene would set them.
class TrainingTemplates {
public:
    static engine::Prefab GameTile();
    static engine::Prefab NextEpisodeButton();
    static engine::Prefab EpisodeGames();
    static engine::Prefab EpisodeCard(std::shared_ptr<const ScenarioBadgesAsset> badges);
    // A page mark of the carousel: a toggle labelled with its page number.
    static engine::Prefab PageToggle();
    static engine::Prefab SeasonItem();
    static engine::Prefab ProgramItem();
};
