/*
 * Registers a builder for the start, sign-in and main scenes, and has the game scenes registered
 * after them. The builders create their objects in code and wire them by setting fields, taking
 * addresses, keys and client settings from one `SceneSetup`. The start scene brings up the
 * services, the sign-in scene its web view with its popups, and the main scene the navigation,
 * whose panels are then filled one builder at a time. Order matters throughout: later steps look
 * up or draw above what earlier ones made.
 */
#include "scenes/SceneTable.h"

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "scenes/BadgePanels.h"
#include "scenes/FtxPanels.h"
#include "scenes/GalleryOverlay.h"
#include "scenes/GameScenes.h"
#include "scenes/GuidelinePanels.h"
#include "scenes/InAppTemplates.h"
#include "scenes/MainNavigationLayout.h"
#include "scenes/MissionPanels.h"
#include "scenes/NotesPanels.h"
#include "scenes/PackagePanels.h"
#include "scenes/PerformancePanels.h"
#include "scenes/SceneMusic.h"
#include "scenes/SettingPanels.h"
#include "scenes/ShellParts.h"
#include "scenes/TrainingPanels.h"
#include "scenes/UiSounds.h"
#include "services/ApiService.h"
#include "services/analytics/AnalyticsServiceHelper.h"
#include "services/audio/AudioManager.h"
#include "services/connectivity/InternetConnectionService.h"
#include "services/connectivity/RetryInternetConnectionPopup.h"
#include "services/loading/LoadingPresenter.h"
#include "services/localization/LocalizationManager.h"
#include "services/login/LoginWebView.h"
#include "services/navigation/NavigationController.h"
#include "services/scenes/SceneNames.h"
#include "services/scenes/ScenesManager.h"
#include "services/scenes/SplashScreen.h"
#include "services/session/PersistentService.h"
#include "services/session/RetryDownloadPopup.h"
#include "services/ui/LoadingOverlay.h"
#include "services/ui/RetryPopupLayout.h"
#include "services/ui/UiLayout.h"

using engine::GameObject;

namespace {

// Creates an event system only when none is current, so the sign-in and main scenes can both ask
// without ending up with two.
void EnsureEventSystem()
{
    if (!engine::EventSystem::current())
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
}

// The token renewal's connection popup: at sign-in in "Login", and once loaded in "Main".
void ConnectionPopup()
{
    RetryPopupLayout::Build<RetryInternetConnectionPopup>("RetryInternetConnectionPopup",
                                                          "No connection. Please check and retry.");
}

// The order of creation is the order the services come up in, so a new service belongs after those
// it uses and before those that use it.
void BuildStart(const SceneSetup& setup)
{
    // The services that must be up when the session object starts: connectivity (the session
    // subscribes to it), analytics, audio and localisation; the backend client before sign-in.
    GameObject::Create("ApiService")->AddComponent<ApiService>()->Configure(setup.api);
    // Has to stay ahead of the session object, `PersistentService`, created further down, which
    // subscribes to it.
    GameObject::Create("InternetConnectionService")->AddComponent<InternetConnectionService>();
    GameObject::Create("AnalyticsServiceHelper")->AddComponent<AnalyticsServiceHelper>();
    auto* audio = GameObject::Create("AudioManager");
    // Music from the first scene on; Main's navigation asks for the same piece.
    audio->AddComponent<AudioManager>()->defaultMusic = SceneMusic::App();
    // Keeps the audio object across scene loads, so the music started here is not cut off when the
    // next scene replaces this one.
    engine::DontDestroyOnLoad(audio);
    auto* localization = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    localization->Languages = {{SystemLanguage::English, "en-US", {}, {}},
                               {SystemLanguage::ChineseSimplified, "zh-CN", {}, {}}};
    // Created before the analytics listener below, which finds this object by type and uses it as
    // the source of the trainee's id.
    GameObject::Create("PersistentService")
        ->AddComponent<PersistentService>()
        ->SetContentSettings(setup.api.ArchivePassword, setup.api.AssetProtocol);
    InAppTemplates::BuildAnalyticsListener(engine::FindObjectOfType<PersistentService>());
    GameObject::Create("ScenesManager")->AddComponent<ScenesManager>();
    ShellParts::BuildStart();
    GameObject* splash = GameObject::Create("SplashScreen");
    // The logo and its canvas group are in place before `SplashScreen` is added and given the
    // logo's transform.
    GameObject* logo = GameObject::Create("Logo", splash->transform());
    logo->AddComponent<engine::CanvasGroup>();
    splash->AddComponent<SplashScreen>()->logoTransform = logo->transform();
}

// Builds the sign-in scene: the web view first, then the overlay and popups. The connection popup
// is a component of its own, while the sign-in error is a plain popup whose parts are handed to
// the web view.
void BuildLogin(const SceneSetup& setup)
{
    EnsureEventSystem();
    auto* login = GameObject::Create("LoginWebView")->AddComponent<LoginWebView>();
    login->userMetadataClaimKey = setup.userMetadataClaimKey;
    LoadingOverlay::Build();
    ConnectionPopup();
    // The sign-in screen's own failures: the reason and a retry.
    auto error = RetryPopupLayout::Build("SignInError", "");
    // The web view holds the popup's group, text and button directly, so it shows its own failures
    // and handles the retry itself.
    login->_errorGroup = error.group;
    login->_errorText = error.message;
    login->_retryButton = error.button;
}

// Builds the main scene from the back to the front: the navigation's panels, then the loading
// screen, then the overlay and popups. A screen added too late in this order would be drawn over
// the loading screen.
void BuildMain(const SceneSetup& setup)
{
    EnsureEventSystem();
    auto* canvas = UiLayout::Canvas("Canvas", 0);
    NavigationController* navigation = MainNavigationLayout::Build(canvas);
    // The same object the audio manager got as its default music, not a second copy, so asking for
    // it here does not mean a different piece.
    navigation->appMusic = SceneMusic::App();
    TrainingPanels::Build(navigation);
    // Has to follow the training panels: they make the carousel that receives its mission card
    // template and mission detail here.
    MissionPanels::Build(navigation);
    BadgePanels::Build(navigation);
    PerformancePanels::Build(navigation);
    PackagePanels::Build(navigation);
    FtxPanels::Build(navigation);
    GuidelinePanels::Build(navigation);
    SettingPanels::Build(navigation, {setup.feedbackAddress, setup.helpCentreAddress});
    NotesPanels::Build(navigation);

    // The panels' screens go under the navigation's panel objects here, before the loading
    // screen, overlay and popups, which are drawn above them.

    auto* loadingScreen = UiLayout::Stretched("Loading", canvas);
    // Added to the canvas after the navigation, and so drawn over the panels. Its fields are
    // filled right after it is added.
    auto* loading = loadingScreen->AddComponent<LoadingPresenter>();
    loading->_coachThemeMusic = SceneMusic::CoachTheme();
    loading->_loadingText = UiLayout::Centred("LoadingText", loadingScreen, {0.5f, 0.5f}, {1080, 100});
    loading->_loadingText->AddComponent<engine::Text>()->SetText("Loading...");
    // `_openingText` holds the text component itself, while `_loadingText` above holds the object
    // that carries one; the opening text is given no words here.
    auto* opening = UiLayout::Centred("OpeningText", loadingScreen, {0.5f, 0.45f}, {1080, 100});
    loading->_openingText = opening->AddComponent<engine::Text>();
    InAppTemplates::BuildMainListener(canvas);
    // The analytics listener was made in the start scene and outlives it, but its browser panel
    // and resting place belong to this canvas. Each new build of the main scene therefore has to
    // hand its canvas over again.
    InAppTemplates::AttachAnalyticsListener(canvas);

    // Built after the loading screen and the panels, which it has to cover; the sign-in scene
    // builds its own.
    LoadingOverlay::Build();
    RetryPopupLayout::Build<RetryDownloadPopup>("RetryDownloadPopup", "The download failed. Please retry.");
    ConnectionPopup();
    // The theming, the Wi-Fi reminder and the no-connection popup with the connection watch.
    ShellParts::BuildMain(canvas);
    // Developer builds only: sample screens over Main (`gallery` on the console).
    GalleryOverlay::Build();
}

} // namespace

// Call it once an engine is current, because the music's connection is stored in it, and before
// the first scene loads, so that no scene misses its sounds and music.
void SceneTable::RegisterScenes(const SceneSetup& setup)
{
    UiSounds::PlaceOnEveryLoad();
    SceneMusic::PlaceOnEveryLoad();
    // Each builder captures its own copy of `setup`, so the caller's may go away after this call,
    // and a scene loaded again is built from the same values.
    engine::SceneManager::RegisterScene(SceneNames::Start, [setup](engine::Scene&) { BuildStart(setup); });
    engine::SceneManager::RegisterScene(SceneNames::Login, [setup](engine::Scene&) { BuildLogin(setup); });
    engine::SceneManager::RegisterScene(SceneNames::Main, [setup](engine::Scene&) { BuildMain(setup); });
    // Adds the scenes of the shipped game table, which the game tiles load by name.
    GameScenes::Register();
}
