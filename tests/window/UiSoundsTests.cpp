/*
 * Drives small scenes through a test driver and checks which clips reach the play log and which
 * music is current. A SoundScene supplies the audio object and the hooks that act on each scene
 * load, so it must exist before a test loads its scene. Each test then registers a scene, loads
 * it, taps or activates objects, and compares Played() with the exact clips expected since the
 * previous call. The music test reads AudioManager's current track instead, after letting time
 * pass.
 */
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioPlayLog.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "minigames/frame/ResponseButton.h"
#include "platform/testing/TestDevice.h"
#include "roleplay/RoleplayEntryPresenter.h"
#include "scenes/SceneMusic.h"
#include "scenes/UiSounds.h"
#include "services/audio/AudioManager.h"
#include "tests/engine/UiScene.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

// Takes the logged clips, so each result holds only what was played since the last call. The tests
// rely on this: a bare Played() drops the sounds of loading, and an expected list of one "click"
// means one click since the previous check.
std::vector<std::string> Played()
{
    std::vector<std::string> clips;
    for (const auto& p : engine::AudioPlayLog::Take())
        clips.push_back(p.clip);
    return clips;
}

// Member order matters: ui is built from driver, so driver must be declared before it, and the
// device is constructed first and destroyed last.
struct SoundScene {
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver;
    engine::testing::UiDriver ui{driver};

    SoundScene()
    {
        // The audio object is made before any test scene is loaded, so it has to survive the
        // LoadScene calls that follow.
        auto* audio = GameObject::Create("Audio");
        audio->AddComponent<AudioManager>();
        engine::DontDestroyOnLoad(audio); // as the start scene keeps it
        UiSounds::PlaceOnEveryLoad();
        SceneMusic::PlaceOnEveryLoad();
    }
};

} // namespace

// Button clicks, tile clicks and popup chimes share one scene and one log, so each block reads the
// log before the next one starts.
TEST(UiSounds, ButtonsAndAnswerTilesClickAndAPopupChimesEachTimeItShows)
{
    SoundScene sounds;
    auto& driver = sounds.driver;
    auto& ui = sounds.ui;
    engine::SceneManager::RegisterScene("Sounds", [](engine::Scene&) {
        auto* canvas = uitest::MakeCanvas();
        uitest::MakeImage("Go", canvas, 100, 1500, 300, 100)->gameObject()->AddComponent<engine::Button>();
        uitest::MakeImage("Tile", canvas, 100, 1200, 300, 100)->gameObject()->AddComponent<ResponseButton>();
        // Hidden while the scene is built, so the first chime expected comes from the
        // SetActive(true) further down.
        uitest::MakeImage("HintPopup", canvas, 100, 500, 600, 400)->gameObject()->SetActive(false);
    });
    engine::SceneManager::LoadScene("Sounds");
    driver.Step();
    Played();

    ASSERT_TRUE(ui.Tap("Canvas/Go"));
    EXPECT_EQ(Played(), (std::vector<std::string>{"click"}));
    // The tile's object hidden and shown again still clicks once a tap.
    GameObject* tile = ui.Find("Canvas/Tile");
    // Two rounds of off and on: if every enabling added another click handler, the tap below would
    // log several clicks instead of one.
    for (int i = 0; i < 2; ++i) {
        tile->SetActive(false);
        tile->SetActive(true);
    }
    driver.Step();
    ASSERT_TRUE(ui.Tap(tile));
    EXPECT_EQ(Played(), (std::vector<std::string>{"click"}));

    GameObject* popup = ui.Find("Canvas/HintPopup");
    // Shown, hidden, shown: two chimes, and none for the hiding. No driver step lies between, so
    // the chime must be logged during SetActive itself.
    popup->SetActive(true);
    popup->SetActive(false);
    popup->SetActive(true);
    EXPECT_EQ(Played(), (std::vector<std::string>{"popup", "popup"}));

    // A button made after the load clicks from its first tap.
    auto* later = uitest::MakeImage("Later", ui.Find("Canvas"), 600, 1500, 300, 100)->gameObject();
    later->AddComponent<engine::Button>();
    driver.Step();
    ASSERT_TRUE(ui.Tap(later));
    EXPECT_EQ(Played(), (std::vector<std::string>{"click"}));

    // With the Sound switch off nothing clicks.
    AudioManager::MuteSFX(true);
    // The tap must still land, which shows that the empty log comes from muting and not from a
    // missed button.
    ASSERT_TRUE(ui.Tap("Canvas/Go"));
    EXPECT_TRUE(Played().empty());
}

// Covers objects made from a prefab after the load, which a single pass over the loaded scene
// could not have reached.
TEST(UiSounds, ACopyOfATemplateClicksAndChimesBeforeAnyTouch)
{
    SoundScene sounds;
    engine::SceneManager::RegisterScene("Sounds", [](engine::Scene&) { uitest::MakeCanvas(); });
    engine::SceneManager::LoadScene("Sounds");
    sounds.driver.Step();
    Played();
    GameObject* canvas = sounds.ui.Find("Canvas");
    // Shown as it is made (a survey), and made hidden to show later (a notice's child).
    engine::Prefab shown{[](engine::Transform* parent) {
        auto* popup =
            uitest::MakeImage("SurveyPopup", parent->gameObject(), 100, 500, 800, 800)->gameObject();
        uitest::MakeImage("Submit", popup, 100, 100, 300, 100)->gameObject()->AddComponent<engine::Button>();
        return popup;
    }};
    engine::Prefab holder{[](engine::Transform* parent) {
        auto* root = uitest::MakeRect("Notice", parent->gameObject(), 0, 0, 1080, 1920);
        uitest::MakeImage("BadgePopup", root, 100, 500, 800, 800)->gameObject()->SetActive(false);
        return root;
    }};
    GameObject* survey = engine::Instantiate(shown, canvas->transform());
    ASSERT_TRUE(survey);
    // Read before the next Step, so the chime has to come within Instantiate.
    EXPECT_EQ(Played(), (std::vector<std::string>{"popup"}));
    sounds.driver.Step();
    ASSERT_TRUE(sounds.ui.Tap("Canvas/SurveyPopup/Submit"));
    EXPECT_EQ(Played(), (std::vector<std::string>{"click"}));
    GameObject* notice = engine::Instantiate(holder, canvas->transform());
    // The parent is made active but its popup child is hidden, so nothing may sound until the
    // child itself is activated below.
    EXPECT_TRUE(Played().empty());
    notice->transform()->Find("BadgePopup")->gameObject()->SetActive(true);
    EXPECT_EQ(Played(), (std::vector<std::string>{"popup"}));
}

// Starts from the app music so that loading the scene has to change the track, then switches the
// hint object on and off and follows the music.
TEST(SceneMusic, TheRoleplayPlaysItsThemeAndItsHintPopupTheHintThemeWhileShown)
{
    SoundScene sounds;
    engine::SceneManager::RegisterScene("Roleplay", [](engine::Scene&) {
        auto* canvas = uitest::MakeCanvas();
        auto* screen = uitest::MakeRect("Screen", canvas, 0, 0, 1080, 1920);
        // Built active, unlike the popup in the first test. The check after the load expects it to
        // be hidden by then, though this scene builder never hides it.
        auto* hint = uitest::MakeRect("HintChoice", screen, 0, 0, 1080, 1920);
        screen->AddComponent<RoleplayEntryPresenter>()->_hintChoiceCached = engine::Ref<GameObject>(hint);
    });
    AudioManager::SwapMusic(SceneMusic::App());
    sounds.driver.Advance(3);
    engine::SceneManager::LoadScene("Roleplay");
    // Each call moves the clock on by 3 seconds before reading the track, so the calls are steps
    // of the test and not mere reads.
    auto playing = [&] {
        sounds.driver.Advance(3); // past any fade
        return AudioManager::instance()->currentMusic;
    };
    EXPECT_EQ(playing(), SceneMusic::RoleplayTheme());
    GameObject* hint = sounds.ui.Find("Canvas/Screen/HintChoice");
    ASSERT_TRUE(hint);
    EXPECT_FALSE(hint->activeSelf());
    // The second round shows that the switch to the hint theme and back works repeatedly, not just
    // on the first showing.
    for (int shown = 0; shown < 2; ++shown) {
        hint->SetActive(true);
        EXPECT_EQ(playing(), SceneMusic::HintTheme());
        hint->SetActive(false);
        EXPECT_EQ(playing(), SceneMusic::RoleplayTheme());
    }
    const auto& theme = *SceneMusic::RoleplayTheme();
    EXPECT_TRUE(theme.loop);
    EXPECT_GT(theme.fadeInTime, 0);
    EXPECT_LE(theme.defaultVolume, 0.5f) << "music stays under the voices";
    EXPECT_TRUE(AudioManager::instance()->GetMusicSource()->isPlaying());
}
