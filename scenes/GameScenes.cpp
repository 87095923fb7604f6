/*
 * Registers the scenes that can be loaded by name, in two passes. Scenes with a builder of their
 * own come first, together with the role-play characters; then each remaining scene name in the
 * game table gets a scene holding one empty object.
 */
#include "scenes/GameScenes.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "minigames/games/bubbles/SortingBublesScene.h"
#include "minigames/games/fillblank/FillInTheBlankScene.h"
#include "minigames/games/fourtile/MultipleChoiceBScene.h"
#include "minigames/games/listening/ListeningScene.h"
#include "minigames/games/matching/MatchingScene.h"
#include "minigames/games/multiplechoice/MultipleChoiceScene.h"
#include "minigames/games/photo/MultipleChoicePhotoScene.h"
#include "minigames/games/ranking/RankingAScene.h"
#include "minigames/games/ranking/RankingBScene.h"
#include "minigames/games/roleplay2d/Roleplay2DScene.h"
#include "minigames/games/selectall/SelectAllScene.h"
#include "minigames/games/swipe/SortingSwipeScene.h"
#include "roleplay/RoleplayV3Scene.h"
#include "roleplay/RoleplayV4Scene.h"
#include "roleplay/character/CharacterTemplate.h"
#include "scenes/MissionPanels.h"
#include "scenes/PerformancePanels.h"
#include "training/TrainingEditorData.h"

#include <set>
#include <string>

void GameScenes::Register()
{
    Register(TrainingEditorData::GameTable());
}

void GameScenes::Register(const std::vector<MiniGameLocalModel::MiniGameReference>& gameTable)
{
    // These must run before the loop at the end, which leaves alone any name that already has a
    // scene.
    MultipleChoiceScene::Register();
    MultipleChoicePhotoScene::Register();
    MultipleChoiceBScene::Register();
    ListeningScene::Register();
    RankingAScene::Register();
    RankingBScene::Register();
    SortingBublesScene::Register();
    SelectAllScene::Register();
    FillInTheBlankScene::Register();
    SortingSwipeScene::Register();
    MatchingScene::Register();
    Roleplay2DScene::Register();
    RoleplayV3Scene::Register(
        [](engine::GameObject* parent) { return PerformancePanels::BuildDial("OverallScoreDial", parent); });
    RoleplayV4Scene::Register(RoleplayV4Scene::PackagedDatePickerPage());
    // The role-play characters are built in code: the staging loads them by cast name.
    if (engine::Resources* resources = engine::Resources::Current())
        roleplay::CharacterTemplate::RegisterSampleCast(*resources);
    // Several table entries may share a scene name; the set keeps one of each, and entries with an
    // empty name are dropped.
    std::set<std::string> names;
    for (const auto& entry : gameTable)
        if (!entry.SceneName.empty())
            names.insert(entry.SceneName);
    for (const auto& name : names) {
        // Also makes a second call harmless for these names, as they are registered by then.
        if (engine::SceneManager::HasScene(name))
            continue;
        // The name is captured by value because the callback runs when the scene loads, after the
        // local set is gone. The object takes the scene's name.
        engine::SceneManager::RegisterScene(name,
                                            [name](engine::Scene&) { engine::GameObject::Create(name); });
    }
}
