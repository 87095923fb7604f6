#pragma once

#include "engine/Component.h"
#include "minigames/frame/RoundFeedbackModel.h"
#include "model/records/SimFeedbackType.h"

#include <map>
#include <memory>
#include <string>

class FeedbackModel;

// The result screen of the 3D role-plays. For now it keeps what the screen will show: the
// role-play's name and the graded answer lines, by key (the role-plays use key 0 only).
class RolePlayFeedbackPresenter : public engine::Component {
public:
    using SimFeedbackType = ::SimFeedbackType;
    static constexpr const char* kTAG = "RolePlayFeedbackPresenter";

    void SetSimulationName(std::string name) { _simulationName = std::move(name); }
    const std::string& SimulationName() const { return _simulationName; }

    // Adds the line under the key, once: the same line object pushed again is not added twice.
    void PushFeedbackRecord(int key, std::shared_ptr<FeedbackModel> model);
    const std::map<int, RoundFeedbackModel>& GameFeedbacks() const { return _gameFeedbacks; }

protected:
    void OnEnable() override;

private:
    std::string _simulationName;
    std::map<int, RoundFeedbackModel> _gameFeedbacks;
};
