/*
 * Paints the count-down fill and its circle in one shared colour, picked by the pause flag.
 * Disabling restores the default, so the next enable does not read the pause colour back as the
 * normal one.
 */
#include "minigames/frame/PauseProgressTimeBar.h"

void PauseProgressTimeBar::OnEnable()
{
    if (auto* fill = _progessBarImgage.Get())
        _defaultColor = fill->color();
}

void PauseProgressTimeBar::OnDisable()
{
    Paint(_defaultColor);
}

void PauseProgressTimeBar::OnUpdateProcessBarColor(bool isPause)
{
    Paint(isPause ? _pauseColor : _defaultColor);
}

void PauseProgressTimeBar::Paint(const engine::Color& color)
{
    if (auto* fill = _progessBarImgage.Get())
        fill->SetColor(color);
    if (auto* circle = _progressBarCircleImage.Get())
        circle->SetColor(color);
}
