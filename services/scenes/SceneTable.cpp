/*
 * Builds the application's scenes in code. RegisterScenes gives the scene manager one builder for
 * each of Start, Login and Main, and TrainingPanels adds the game scenes. The builders create
 * objects, add components and assign their fields by hand, so the order of lines matters wherever
 * one object looks up or receives another. Login and Main share the helpers for the loading
 * overlay and the connection popup, which are canvases of their own, layered by sorting order: 0
 * for the panels, 20 for the overlay, 30 for the popups.
 */
#include "services/scenes/SceneTable.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/SceneManager.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ApiService.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/audio/AudioManager.h"
#include "services/connectivity/InternetConnectionService.h"
#include "services/connectivity/RetryInternetConnectionPopup.h"
#include "services/inapp/AnalyticsInAppMessengerListener.h"
#include "services/inapp/InAppMessageListener.h"
#include "services/loading/LoadingIndicatorPresenter.h"
#include "services/loading/LoadingPresenter.h"
#include "services/localization/LocalizationManager.h"
#include "services/login/LoginWebView.h"
#include "services/navigation/MainNavigationLayout.h"
#include "services/navigation/NavigationController.h"
#include "services/scenes/SceneNames.h"
#include "services/scenes/ScenesManager.h"
#include "services/scenes/SplashScreen.h"
#include "services/session/PersistentService.h"
#include "services/session/RetryDownloadPopup.h"
#include "training/TrainingPanels.h"
#include "training/widgets/MultipliedGraphicFade.h"

using engine::GameObject;
using engine::RectTransform;

namespace {

// The cast is unchecked: pass only objects created with a RectTransform, as the three helpers
// below do.
RectTransform* Rect(GameObject* go)
{
    return static_cast<RectTransform*>(go->transform());
}

GameObject* Stretched(const std::string& name, GameObject* parent)
{
    auto* go = GameObject::CreateWith<RectTransform>(name, parent->transform());
    // With the anchors on opposite corners, the size delta is added to the parent's size, so zero
    // fills the parent exactly.
    Rect(go)->SetAnchors({0, 0}, {1, 1});
    Rect(go)->SetSizeDelta({0, 0});
    return go;
}

// A rectangle of the given size centred at the given fraction of its parent.
GameObject* Centred(const std::string& name, GameObject* parent, engine::Vector2 at, engine::Vector2 size)
{
    auto* go = GameObject::CreateWith<RectTransform>(name, parent->transform());
    // With both anchors on one point the parent's size adds nothing, so the size delta is the full
    // size: {900, 200} gives 900 by 200.
    Rect(go)->SetAnchors(at, at);
    Rect(go)->SetSizeDelta(size);
    return go;
}

// Has no parent, so it is a root object of its own; a higher sorting order is drawn above a lower
// one.
GameObject* Canvas(const std::string& name, int sortingOrder)
{
    auto* go = GameObject::CreateWith<RectTransform>(name);
    go->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    return go;
}

void EnsureEventSystem()
{
    // Created only when there is none, since a second event system would compete for the same
    // input.
    if (!engine::EventSystem::current())
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
}

// The loading overlay, over everything but the popups: a dimmed background that blocks touches
// and an animated logo. The session finds it by its tag.
void LoadingOverlay()
{
    auto* root = Canvas("LoadingIndicator", 20);
    // Inactive while it is put together and switched on at the end, so the presenter does not
    // start before its fade, logo and animator are assigned.
    root->SetActive(false);
    root->SetTag(LoadingIndicatorPresenter::kObjectTag);
    auto* background = Stretched("Background", root);
    background->AddComponent<engine::Image>();
    auto* logo = Centred("Logo", root, {0.5f, 0.5f}, {200, 200});
    logo->AddComponent<engine::CanvasGroup>();
    auto* animator = logo->AddComponent<engine::Animator>();
    animator->AddParameter("isLoading", engine::Animator::ParameterType::Bool);
    auto* overlay = root->AddComponent<LoadingIndicatorPresenter>();
    overlay->_backgroundFade = background->AddComponent<MultipliedGraphicFade>();
    overlay->_indicatorLogo = logo->transform();
    overlay->_indicatorAnimation = animator;
    root->SetActive(true);
}

// Pointers to objects the scene owns, for the caller to wire into its own popup component.
struct RetryPopupParts {
    engine::Button* button{nullptr};
    engine::CanvasGroup* group{nullptr};
};

// A retry popup, hidden at rest: a message and one retry button. The popups sit above the overlay
// so the retry stays reachable while a load is shown.
RetryPopupParts RetryPopup(const std::string& name, const std::string& message)
{
    auto* root = Canvas(name, 30);
    auto* panel = Stretched("Popup", root);
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    // The popup's objects stay active at rest, so alpha alone is not enough: without the other two
    // settings an invisible panel would cover the screen and swallow touches.
    group->SetAlpha(0);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    panel->AddComponent<engine::Image>();
    auto* text = Centred("Message", panel, {0.5f, 0.55f}, {900, 200});
    text->AddComponent<engine::Text>()->SetText(message);
    auto* retry = Centred("Retry", panel, {0.5f, 0.4f}, {400, 150});
    retry->AddComponent<engine::Image>();
    auto* label = Stretched("Label", retry);
    auto* labelText = label->AddComponent<engine::Text>();
    labelText->SetText("Retry");
    // The label covers the whole button, so it is left out of hit testing and touches land on the
    // button's image.
    labelText->SetRaycastTarget(false);
    return {retry->AddComponent<engine::Button>(), group};
}

// The token renewal's connection popup: at sign-in in "Login", and once loaded in "Main".
void ConnectionPopup()
{
    RetryPopupParts parts =
        RetryPopup("RetryInternetConnectionPopup", "No connection. Please check and retry.");
    // Sits on the "Popup" panel, the object of the canvas group it is given, not on the canvas
    // root.
    auto* popup = parts.group->gameObject()->AddComponent<RetryInternetConnectionPopup>();
    popup->_retryButton = parts.button;
    popup->_retryPopupCanvasGroup = parts.group;
}

void BuildStart(const SceneSetup& setup)
{
    // The services that must be up when the session object starts: connectivity (the session
    // subscribes to it), analytics, audio and localisation; the backend client before sign-in.
    GameObject::Create("ApiService")->AddComponent<ApiService>()->Configure(setup.api);
    GameObject::Create("InternetConnectionService")->AddComponent<InternetConnectionService>();
    GameObject::Create("AnalyticsServiceHelper")->AddComponent<AnalyticsServiceHelper>();
    auto* audio = GameObject::Create("AudioManager");
    audio->AddComponent<AudioManager>();
    // Must outlive this scene, because NavigationController swaps the music through AudioManager
    // in "Main".
    engine::DontDestroyOnLoad(audio);
    auto* localization = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    localization->Languages = {{SystemLanguage::English, "en-US", {}, {}},
                               {SystemLanguage::ChineseSimplified, "zh-CN", {}, {}}};
    GameObject::Create("PersistentService")
        ->AddComponent<PersistentService>()
        ->SetContentSettings(setup.api.ArchivePassword, setup.api.AssetProtocol);
    // Looks up the service created just above, so it has to stay after it.
    AnalyticsInAppMessengerListener::Build(engine::FindObjectOfType<PersistentService>());
    GameObject::Create("ScenesManager")->AddComponent<ScenesManager>();
    GameObject* splash = GameObject::Create("SplashScreen");
    GameObject* logo = GameObject::Create("Logo", splash->transform());
    logo->AddComponent<engine::CanvasGroup>();
    splash->AddComponent<SplashScreen>()->logoTransform = logo->transform();
}

void BuildLogin(const SceneSetup& setup)
{
    EnsureEventSystem();
    GameObject::Create("LoginWebView")->AddComponent<LoginWebView>()->userMetadataClaimKey =
        setup.userMetadataClaimKey;
    LoadingOverlay();
    ConnectionPopup();
}

// Builds from the back to the front. The navigation comes first because TrainingPanels needs it,
// and the loading screen and the in-app messages follow on the same canvas. The overlay and both
// popups are separate canvases.
void BuildMain()
{
    EnsureEventSystem();
    auto* canvas = Canvas("Canvas", 0);
    [[maybe_unused]] NavigationController* navigation = MainNavigationLayout::Build(canvas);
    TrainingPanels::Build(navigation);

    // The panels' screens go under the navigation's panel objects here, before the loading
    // screen, overlay and popups, which are drawn above them.

    auto* loadingScreen = Stretched("Loading", canvas);
    auto* loading = loadingScreen->AddComponent<LoadingPresenter>();
    // The presenter takes this text as its object but the opening text, below, as its Text
    // component.
    loading->_loadingText = Centred("LoadingText", loadingScreen, {0.5f, 0.5f}, {1080, 100});
    loading->_loadingText->AddComponent<engine::Text>()->SetText("Loading...");
    auto* opening = Centred("OpeningText", loadingScreen, {0.5f, 0.45f}, {1080, 100});
    loading->_openingText = opening->AddComponent<engine::Text>();
    InAppMessageListener::Build(canvas);
    AnalyticsInAppMessengerListener::AttachMainCanvas(canvas);

    // One overlay for each scene that shows loading; "Login" builds its own.
    LoadingOverlay();
    RetryPopupParts parts = RetryPopup("RetryDownloadPopup", "The download failed. Please retry.");
    auto* popup = parts.group->gameObject()->AddComponent<RetryDownloadPopup>();
    popup->_retryButton = parts.button;
    popup->_retryPopupCanvasGroup = parts.group;
    ConnectionPopup();
}

} // namespace

void SceneTable::RegisterScenes(const SceneSetup& setup)
{
    // The setup is captured by value because a builder runs when its scene is loaded, by which
    // time the caller's object may be gone. BuildMain needs none of it.
    engine::SceneManager::RegisterScene(SceneNames::Start, [setup](engine::Scene&) { BuildStart(setup); });
    engine::SceneManager::RegisterScene(SceneNames::Login, [setup](engine::Scene&) { BuildLogin(setup); });
    engine::SceneManager::RegisterScene(SceneNames::Main, [](engine::Scene&) { BuildMain(); });
    TrainingPanels::RegisterGameScenes();
}
