#pragma once

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "model/SumaryModel.h"

namespace engine {
class GameObject;
}

// The training summary: one chart item per game of the summary model's fixed sample.
class TrainingSumaryPresenter : public engine::Component {
public:
    engine::Ref<engine::GameObject> _content;
    engine::Prefab _chartPrefab;
    SumaryModel model;

protected:
    void Start() override;
};
