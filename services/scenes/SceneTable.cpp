#include "services/scenes/SceneTable.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "services/ApiService.h"
#include "services/login/LoginWebView.h"
#include "services/login/SignInSession.h"
#include "services/scenes/ScenesManager.h"
#include "services/scenes/SplashScreen.h"

void SceneTable::RegisterScenes(const SceneSetup& setup)
{
    engine::SceneManager::RegisterScene(Start, [setup](engine::Scene&) {
        engine::GameObject::Create("ApiService")->AddComponent<ApiService>()->Configure(setup.api);
        engine::GameObject::Create("PersistentService")->AddComponent<SignInSession>();
        engine::GameObject::Create("ScenesManager")->AddComponent<ScenesManager>();
        engine::GameObject* splash = engine::GameObject::Create("SplashScreen");
        engine::GameObject* logo = engine::GameObject::Create("Logo", splash->transform());
        logo->AddComponent<engine::CanvasGroup>();
        splash->AddComponent<SplashScreen>()->logoTransform = logo->transform();
    });
    engine::SceneManager::RegisterScene(Login, [setup](engine::Scene&) {
        engine::GameObject::Create("LoginWebView")->AddComponent<LoginWebView>()->userMetadataClaimKey =
            setup.userMetadataClaimKey;
    });
    engine::SceneManager::RegisterScene(Main, [](engine::Scene&) { engine::GameObject::Create("Main"); });
}
