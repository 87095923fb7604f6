#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>

// The play screen's count-down bar and its "m:ss" text. The text shows the next whole second up,
// so only a clock at 0 reads "0:00".
class ProgressTimeBar : public engine::Component {
public:
    engine::Ref<engine::Text> _timeText;
    engine::Ref<engine::Slider> _progressBar;

    void Init(float progressTime);
    float CountDownTime() const { return _countDownTime; }
    void SetCountDownTime(float value);
    bool WasTimeOver() const { return _countDownTime == 0; }
    float Progress() const { return _progress; }

    // "{0}:{1:00}" of value + 1 s (minutes part and seconds); "0:00" at 0 or less.
    static std::string TimeText(float seconds);

private:
    float _progressTime{10};
    float _countDownTime{0};
    float _progress{1};
};
