#pragma once

#include "training/ports/SlideTransition.h"

#include <memory>

namespace engine {
class RectTransform;
class Text;
} // namespace engine
class TrainingPresenterV2;
struct MissionItemModel;

// The mission detail of the training carousel: one mission's tasks under the mission header.
class IMissionDetailPresenter {
public:
    virtual ~IMissionDetailPresenter() = default;
    virtual void Construct(TrainingPresenterV2* trainingPresenter, std::shared_ptr<MissionItemModel> mission,
                           engine::RectTransform* missionHeader, engine::Text* missionHeaderName) = 0;
    virtual void SlideMission(SlideTransition slideTransition) = 0;
    virtual void ForceUpdateLayout() = 0;
};
