/*
 * Keeps the most recently awakened manager and the registered listeners in an extension of the
 * running engine, so nothing here is a process-wide global. The static calls look that manager up
 * each time: the getters read its tables, and a category change stores the new value there before
 * pushing the matching colours, header and sprites to the listeners. With no engine or no live
 * manager, a change is dropped and the getters return black, "N/A" or null.
 */
#include "services/theming/SalesCategoryManager.h"

#include "engine/Engine.h"

#include <algorithm>
#include <vector>

namespace {

// Both members are weak handles: a destroyed manager or listener reads as null and has to be
// checked at each use.
struct CategoryLooks {
    engine::Ref<SalesCategoryManager> manager;
    std::vector<engine::Ref<CategoryChangeListener>> listeners;
};

CategoryLooks* Looks()
{
    auto* engine = engine::Engine::Current();
    return engine ? &engine->Extension<CategoryLooks>() : nullptr;
}

} // namespace

SalesCategoryManager* SalesCategoryManager::instance()
{
    CategoryLooks* looks = Looks();
    return looks ? looks->manager.Get() : nullptr;
}

// The latest manager to awake replaces the earlier one, while the listener list is left as it is.
void SalesCategoryManager::Awake()
{
    if (CategoryLooks* looks = Looks())
        looks->manager = this;
}

// Broadcasts the configured category once, so listeners registered before this point get a look
// without a separate call.
void SalesCategoryManager::Start()
{
    SetCategory(currentCategory);
}

void SalesCategoryManager::SetCategory(SalesCategory category)
{
    auto* manager = instance();
    if (!manager)
        return;
    // Stored before the broadcast, so a listener that calls the parameterless getters already sees
    // the new category. Setting the same category again still notifies everyone.
    manager->currentCategory = category;
    const auto main = manager->mainColors.GetProperty(category);
    const auto secondary = manager->secondaryColors.GetProperty(category);
    const auto header = manager->headers.GetProperty(category);
    const auto normal = manager->buttonDefaultSprites.GetProperty(category);
    const auto pressed = manager->buttonPressedSprites.GetProperty(category);
    // A snapshot: a listener may add or remove listeners while it runs.
    auto listeners = Looks()->listeners;
    // Each handle is resolved only at its turn, which skips a listener destroyed by an earlier one
    // in the same round.
    for (auto& listener : listeners)
        if (auto* l = listener.Get())
            l->OnCategoryChange(main, secondary, header, normal, pressed);
}

engine::Color SalesCategoryManager::GetMainCategoryColor()
{
    auto* manager = instance();
    return manager ? GetMainCategoryColor(manager->currentCategory) : engine::Color::black();
}

engine::Color SalesCategoryManager::GetMainCategoryColor(SalesCategory category)
{
    auto* manager = instance();
    return manager ? manager->mainColors.GetProperty(category) : engine::Color::black();
}

engine::Color SalesCategoryManager::GetSecondaryCategoryColor()
{
    auto* manager = instance();
    return manager ? GetSecondaryCategoryColor(manager->currentCategory) : engine::Color::black();
}

engine::Color SalesCategoryManager::GetSecondaryCategoryColor(SalesCategory category)
{
    auto* manager = instance();
    return manager ? manager->secondaryColors.GetProperty(category) : engine::Color::black();
}

std::string SalesCategoryManager::GetCategoryHeader()
{
    auto* manager = instance();
    return manager ? GetCategoryHeader(manager->currentCategory) : "N/A";
}

std::string SalesCategoryManager::GetCategoryHeader(SalesCategory category)
{
    auto* manager = instance();
    return manager ? manager->headers.GetProperty(category) : "N/A";
}

std::shared_ptr<engine::Sprite> SalesCategoryManager::GetButtonDefaultSprite(SalesCategory category)
{
    auto* manager = instance();
    return manager ? manager->buttonDefaultSprites.GetProperty(category) : nullptr;
}

std::shared_ptr<engine::Sprite> SalesCategoryManager::GetButtonPressedSprite(SalesCategory category)
{
    auto* manager = instance();
    return manager ? manager->buttonPressedSprites.GetProperty(category) : nullptr;
}

void SalesCategoryManager::AddCategoryChangeListener(CategoryChangeListener* listener)
{
    // Removing first keeps the entry unique and moves a repeated listener to the end: adding A to
    // A, B gives B, A. A null listener only clears out dead entries.
    RemoveCategoryChangeListener(listener);
    CategoryLooks* looks = Looks();
    if (engine::Ref<CategoryChangeListener> ref{listener}; ref && looks)
        looks->listeners.push_back(ref);
}

void SalesCategoryManager::RemoveCategoryChangeListener(CategoryChangeListener* listener)
{
    if (CategoryLooks* looks = Looks())
        std::erase_if(looks->listeners, [listener](const engine::Ref<CategoryChangeListener>& ref) {
            auto* live = ref.Get();
            return !live || live == listener;
        });
}

// Counts live handles, since dead ones stay in the list until the next add or remove: three
// registered with one destroyed gives 2.
size_t SalesCategoryManager::ListenerCount()
{
    const CategoryLooks* looks = Looks();
    if (!looks)
        return 0;
    return std::count_if(looks->listeners.begin(), looks->listeners.end(),
                         [](const auto& ref) { return static_cast<bool>(ref); });
}
