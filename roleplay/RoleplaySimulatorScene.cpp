#include "roleplay/RoleplaySimulatorScene.h"

#include "engine/SceneManager.h"
#include "roleplay/SingleCustomerSceneBuilder.h"

void RoleplaySimulatorScene::Build()
{
    // Nothing is submitted here, so the result screen has no score popup waiting for an upload.
    SingleCustomerSceneBuilder::Options options;
    options.simulator = true;
    SingleCustomerSceneBuilder::Build(options);
}

void RoleplaySimulatorScene::Register()
{
    engine::SceneManager::RegisterScene(kSceneName, [](engine::Scene&) { Build(); });
}
