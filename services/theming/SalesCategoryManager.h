#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "services/theming/CategoryChangeListener.h"
#include "services/theming/CategoryProperties.h"

#include <memory>
#include <string>

// Holds each sales category's look and broadcasts the current one to the registered listeners.
// The static operations act on the manager created last; without one they give neutral values.
// The last manager and the listeners are the engine's (listeners outlive any one manager).
class SalesCategoryManager : public engine::Component {
public:
    static SalesCategoryManager* instance();

    static void SetCategory(SalesCategory category);
    static void SetRelationship() { SetCategory(SalesCategory::Relationship); }
    static void SetCommunication() { SetCategory(SalesCategory::Communication); }
    static void SetSelling() { SetCategory(SalesCategory::Selling); }
    static void SetInfluencing() { SetCategory(SalesCategory::Influencing); }

    static engine::Color GetMainCategoryColor();
    static engine::Color GetMainCategoryColor(SalesCategory category);
    static engine::Color GetSecondaryCategoryColor();
    static engine::Color GetSecondaryCategoryColor(SalesCategory category);
    static std::string GetCategoryHeader();
    static std::string GetCategoryHeader(SalesCategory category);
    static std::shared_ptr<engine::Sprite> GetButtonDefaultSprite(SalesCategory category);
    static std::shared_ptr<engine::Sprite> GetButtonPressedSprite(SalesCategory category);

    // A listener is registered at most once; one that is destroyed drops out by itself.
    static void AddCategoryChangeListener(CategoryChangeListener* listener);
    static void RemoveCategoryChangeListener(CategoryChangeListener* listener);
    static size_t ListenerCount();

    ColorProperties mainColors;
    ColorProperties secondaryColors;
    StringProperties headers;
    SpriteProperties buttonDefaultSprites;
    SpriteProperties buttonPressedSprites;
    SalesCategory currentCategory{SalesCategory::None};

protected:
    void Awake() override;
    void Start() override;
};
