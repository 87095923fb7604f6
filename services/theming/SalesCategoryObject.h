#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "services/theming/CategoryChangeListener.h"
#include "services/theming/SalesCategory.h"

#include <vector>

// Applies a sales category's look to its graphics, header texts and buttons: its own category
// when it has one, and every broadcast one.
class SalesCategoryObject : public engine::Component, public CategoryChangeListener {
public:
    std::vector<engine::Ref<engine::Graphic>> mainColorObjects;
    std::vector<engine::Ref<engine::Graphic>> secondaryColorObjects;
    std::vector<engine::Ref<engine::Text>> headerObjects;
    std::vector<engine::Ref<engine::Button>> buttonObjects;
    SalesCategory category{SalesCategory::None};

    // Takes the category as its own and applies its look here only.
    void SetCategory(SalesCategory value);

    void OnCategoryChange(engine::Color mainColor, engine::Color secondaryColor, const std::string& header,
                          std::shared_ptr<engine::Sprite> buttonDefaultSprite,
                          std::shared_ptr<engine::Sprite> buttonPressedSprite) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};
