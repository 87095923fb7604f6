/*
 * Paints a group of UI parts in the look of a sales category. The look arrives in two ways, from
 * the manager's broadcast or from SetCategory, which fetches it for one category; both end in
 * OnCategoryChange, so the painting is the same. A broadcast repaints the parts but leaves the
 * object's own category field as it was.
 */
#include "services/theming/SalesCategoryObject.h"

#include "engine/ui/Image.h"
#include "platform/culture/Culture.h"
#include "services/localization/LocalizationManager.h"
#include "services/theming/SalesCategoryManager.h"

void SalesCategoryObject::Awake()
{
    SalesCategoryManager::AddCategoryChangeListener(this);
    // With None the object keeps its present look until a broadcast reaches it.
    if (category != SalesCategory::None)
        SetCategory(category);
}

void SalesCategoryObject::OnDestroy()
{
    SalesCategoryManager::RemoveCategoryChangeListener(this);
}

// Changes this object alone; the manager's current category and the other listeners are not
// touched. Without a manager the parts turn black and the header reads "N/A".
void SalesCategoryObject::SetCategory(SalesCategory value)
{
    category = value;
    OnCategoryChange(SalesCategoryManager::GetMainCategoryColor(value),
                     SalesCategoryManager::GetSecondaryCategoryColor(value),
                     SalesCategoryManager::GetCategoryHeader(value),
                     SalesCategoryManager::GetButtonDefaultSprite(value),
                     SalesCategoryManager::GetButtonPressedSprite(value));
}

void SalesCategoryObject::OnCategoryChange(engine::Color mainColor, engine::Color secondaryColor,
                                           const std::string& header,
                                           std::shared_ptr<engine::Sprite> buttonDefaultSprite,
                                           std::shared_ptr<engine::Sprite> buttonPressedSprite)
{
    // Upper case by the rules of the language the trainee reads.
    const auto& code = LocalizationManager::CurrentLanguageCode();
    // The language matters: "i" becomes a dotted capital in Turkish but a plain "I" in English. An
    // empty code falls back to "en-US".
    const std::string upper = platform::Culture{code.empty() ? "en-US" : code}.ToUpper(header);
    for (auto& graphic : mainColorObjects)
        if (auto* g = graphic.Get())
            g->SetColor(mainColor);
    for (auto& graphic : secondaryColorObjects)
        if (auto* g = graphic.Get())
            g->SetColor(secondaryColor);
    for (auto& text : headerObjects)
        if (auto* t = text.Get())
            t->SetText(upper);
    for (auto& button : buttonObjects) {
        auto* b = button.Get();
        if (!b)
            continue;
        if (auto* image = b->image())
            image->SetSprite(buttonDefaultSprite);
        // The state is read, changed and written back, so its other sprites are kept. Highlighting
        // uses the default sprite, so of these two states only pressing changes the picture.
        auto state = b->spriteState();
        state.highlightedSprite = buttonDefaultSprite;
        state.pressedSprite = buttonPressedSprite;
        b->SetSpriteState(state);
    }
}
