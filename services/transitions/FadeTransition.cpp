/*
 * Plays the fade in two halves on the manager's overlay material: _Progress runs from 0 to 1 while
 * the scene loads, then from 1 back to 0 once the level is active and its data has arrived.
 */
#include "services/transitions/FadeTransition.h"

#include "engine/Ref.h"
#include "foundation/TextureHelper.h"
#include "services/transitions/TransitionManager.h"

#include <utility>

std::shared_ptr<engine::Shader> FadeTransition::GetShader()
{
    auto* manager = TransitionManager::Instance();
    return manager ? manager->FindShader("Transitions/Fade") : engine::Shader::Find("Transitions/Fade");
}

engine::Routine FadeTransition::Play()
{
    engine::Ref<TransitionManager> manager{TransitionManager::Instance()};
    if (!manager)
        co_return;
    manager->Material()->SetColor(color);
    manager->LoadLevelAsync();
    co_yield manager->TickMaterialProgress(duration, false);

    // Swapped at full progress, so the second half no longer draws the screenshot of the scene
    // being left.
    manager->Material()->SetMainTexture(TextureHelper::GetTransparentPixel());
    if (!manager->IsLevelLoaded())
        co_yield manager->WaitForLevelToLoad();
    // Built before the yield: GCC 12 frees a lambda-holding temporary of a co_yield twice.
    engine::WaitWhile loadingData{[manager] { return manager && manager->IsLoadingData(); }};
    co_yield std::move(loadingData);
    co_yield engine::WaitForEndOfFrame{};
    co_yield manager->TickMaterialProgress(duration, true);
}
