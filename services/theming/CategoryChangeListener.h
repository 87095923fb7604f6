#pragma once

#include "engine/Color.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>

// Takes the look of a newly chosen sales category. Implemented by components, so the manager's
// registry can tell when a listener is gone.
class CategoryChangeListener {
public:
    virtual ~CategoryChangeListener() = default;
    virtual void OnCategoryChange(engine::Color mainColor, engine::Color secondaryColor,
                                  const std::string& header,
                                  std::shared_ptr<engine::Sprite> buttonDefaultSprite,
                                  std::shared_ptr<engine::Sprite> buttonPressedSprite) = 0;
};
