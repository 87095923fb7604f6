#pragma once

#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "training/missions/MissionPopupPresenter.h"

#include <functional>
#include <string>

// Asks whether to replay a completed mission, with the mission's name in its title and text;
// confirming runs the replay that came with the request.
class ReplayMissionPopupPresenter : public MissionPopupPresenter {
public:
    // Their texts carry "%s" where the mission name goes.
    engine::Ref<engine::Text> _title;
    engine::Ref<engine::Text> _content;
    engine::Ref<engine::Button> _replayButton;

    void OnShowReplayMissionPopupHandler(std::function<void()> replayMission, const std::string& missionName);
    void OnReplayMission();
    const std::string& MissionName() const { return _missionName; }

protected:
    void Awake() override;
    void Start() override;
    engine::rx::EventToken Subscribe() override;
    void Unsubscribe(engine::rx::EventToken token) override;

private:
    // The scene's texts, kept so that each request formats a fresh copy: a mission name that
    // also stands elsewhere in the text is never taken for the placeholder.
    std::string _titleTemplate;
    std::string _contentTemplate;
    std::function<void()> _actReplay;
    std::string _missionName;
};
