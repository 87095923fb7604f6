/*
 * Ties a bar image and a circle image to one pause colour and one remembered default.
 */
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

// Recolours the count-down bar while a game holds its clock.
class PauseProgressTimeBar : public engine::Component {
public:
    engine::Ref<engine::Image> _progessBarImgage;
    engine::Ref<engine::Image> _progressBarCircleImage;
    engine::Color _pauseColor{engine::Color::white()};

    void OnUpdateProcessBarColor(bool isPause);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Paint(const engine::Color& color);

    // Read from the fill image on each enable; it stays white while no fill is assigned.
    engine::Color _defaultColor{engine::Color::white()};
};
