#pragma once

#include "roleplay/SingleCustomerPresenterBase.h"

#include <memory>

struct GameData;

// The scene presenter of the simulator: the single-customer conversation under the objective
// panel, played for practice. It shows the result screen and the pass or fail panel at the end and
// reports the analytics of the session's 3D role-play game, but records and submits nothing.
class SimulatorPresenter : public SingleCustomerPresenterBase {
public:
    static constexpr const char* kTAG = "SimulatorPresenter";

    void OnConversationEnd(engine::Transform* actor) override;
    // The percentage the result screen was given; the analytics' "score" is it rounded.
    float PercentComplete() const { return _percentComplete; }

protected:
    void Start() override;
    std::shared_ptr<GameData> AnalyticsGame() const override;

private:
    float _percentComplete{0};
    mutable bool _warnedNoSimsGame{false};
};
