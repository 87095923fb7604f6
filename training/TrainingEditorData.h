#pragma once

#include "model/MiniGameLocalModel.h"

#include <memory>
#include <vector>

class ScenarioBadgesAsset;

// The editor data the training panels are built with when the scene gives none: the same
// tables as the shipped files MiniGameLocalModel.json and ScenarioBadgesAsset.json.
class TrainingEditorData {
public:
    static const std::vector<MiniGameLocalModel::MiniGameReference>& GameTable();
    static std::shared_ptr<const ScenarioBadgesAsset> ScenarioBadges();
};
