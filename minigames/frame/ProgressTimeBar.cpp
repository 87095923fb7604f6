/*
 * Turns the seconds left into a slider fraction and a clock text. Init refills the clock without
 * touching either display; they change on the next SetCountDownTime.
 */
#include "minigames/frame/ProgressTimeBar.h"

#include <cmath>
#include <cstdio>

void ProgressTimeBar::Init(float progressTime)
{
    _progressTime = progressTime;
    _countDownTime = progressTime;
}

void ProgressTimeBar::SetCountDownTime(float value)
{
    // Clamping to exactly 0 is what lets WasTimeOver compare with ==.
    if (value <= 0)
        value = 0;
    _countDownTime = value;
    _progress = _progressTime > 0 ? value / _progressTime : 0;
    if (auto* text = _timeText.Get())
        text->SetText(TimeText(value));
    if (auto* bar = _progressBar.Get())
        bar->SetValue(_progress);
}

std::string ProgressTimeBar::TimeText(float seconds)
{
    // The negated test also catches NaN before the integer cast. Above 0, 119.5 becomes 120 and
    // reads "2:00".
    if (!(seconds > 0))
        return "0:00";
    // A time span keeps whole seconds of value + 1; its minutes part wraps at an hour.
    const auto total = static_cast<long long>(std::floor(static_cast<double>(seconds) + 1.0));
    const long long minutes = (total / 60) % 60;
    const long long secs = total % 60;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld", minutes, secs);
    return buffer;
}
