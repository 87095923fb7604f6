/*
 * Fills in the options for the shared single-customer builder and registers that build under the
 * scene's name.
 */
#include "roleplay/RoleplaySingleCustomerScene.h"

#include "engine/SceneManager.h"
#include "roleplay/RolePlayPresenter.h"
#include "roleplay/SingleCustomerSceneBuilder.h"

void RoleplaySingleCustomerScene::Build(const RoleplayResultPanel::DialBuilder& overallScoreDial,
                                        bool developerTools)
{
    SingleCustomerSceneBuilder::Options options;
    options.developerTools = developerTools;
    options.overallScoreDial = overallScoreDial;
    SingleCustomerSceneBuilder::Build(options);
}

void RoleplaySingleCustomerScene::Register(RoleplayResultPanel::DialBuilder overallScoreDial)
{
    // The lambda holds its own copy of the dial builder, since the parameter may be gone when the
    // scene is built.
    engine::SceneManager::RegisterScene(
        kSceneName, [overallScoreDial](engine::Scene&) { Build(overallScoreDial, kRoleplayDeveloperBuild); });
}
