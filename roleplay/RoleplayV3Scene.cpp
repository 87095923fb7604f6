#include "roleplay/RoleplayV3Scene.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "platform/dialogue/Runtime.h"
#include "services/ui/LoadingOverlay.h"
#include "services/ui/UiLayout.h"

using engine::GameObject;

void RoleplayV3Scene::Build()
{
    if (!engine::EventSystem::current())
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    UiLayout::Canvas("Canvas", 0);
    auto* runtime = GameObject::Create(kDialogueManagerName)->AddComponent<dialogue::Runtime>();
    // Every line waits for a continue; a single player line after a line is the player's auto
    // response (a cross-linked START), so the menu is not forced; lines type out at once.
    auto& options = runtime->options();
    options.continueMode = dialogue::ContinueMode::Always;
    options.alwaysForceResponseMenu = false;
    options.defaultSequence = "None()";
    options.responseTimeout = 0;
    options.typewriterCharactersPerSecond = 0;
    LoadingOverlay::Build();
}

void RoleplayV3Scene::Register()
{
    engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) { Build(); });
}
