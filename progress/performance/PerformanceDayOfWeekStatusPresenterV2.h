#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "model/performance/DayOfWeekActivity.h"

namespace engine {
class GameObject;
class Shadow;
class Text;
} // namespace engine

// One day of the week strip, in one of three looks: not played, played, today.
class PerformanceDayOfWeekStatusPresenterV2 : public engine::Component {
public:
    enum class Look { NotPlayed, Played, Today };

    engine::Ref<engine::Text> _dayLabel;
    engine::Ref<engine::Shadow> _borderOutline;
    engine::Ref<engine::Shadow> _borderShadow;

    // Today's slot shows the today look whatever the day's status; an unknown status keeps the look.
    void OnChangeStatus(bool isCurrentDay, ActivityStatus status);
    void OnNotPlayedYet();
    void OnHasPlayed();
    void OnToday();
    void ChangeToOngoingPlay(int) {}

    Look CurrentLook() const { return _look; }

protected:
    void Awake() override;
    void Start() override;

private:
    void Apply(Look look);

    engine::Ref<engine::GameObject> _playedIcon;
    engine::Ref<engine::GameObject> _notPlayedIcon;
    engine::Ref<engine::GameObject> _currentDayIcon;
    Look _look{Look::NotPlayed};
    bool _looked{false};
};
