/*
 * Checks which interface actions make a sound by reading the engine's log of played clips, not the
 * audio itself. One scene is walked through taps, popup shows, a late button and the sound switch,
 * with Played() emptying the log between steps so that an expectation covers just what came after
 * the previous read. The order matters: the audio object and the hook for scene loads must be in
 * place before the scene loads.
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
#include "scenes/UiSounds.h"
#include "services/audio/AudioManager.h"
#include "tests/engine/UiScene.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

std::vector<std::string> Played()
{
    std::vector<std::string> clips;
    for (const auto& p : engine::AudioPlayLog::Take())
        clips.push_back(p.clip);
    return clips;
}

} // namespace

TEST(UiSounds, ButtonsAndAnswerTilesClickAndAPopupChimesEachTimeItShows)
{
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver;
    engine::testing::UiDriver ui(driver);
    auto* audio = GameObject::Create("Audio");
    audio->AddComponent<AudioManager>();
    engine::DontDestroyOnLoad(audio); // as the start scene keeps it
    UiSounds::PlaceOnEveryLoad();
    engine::SceneManager::RegisterScene("Sounds", [](engine::Scene&) {
        auto* canvas = uitest::MakeCanvas();
        uitest::MakeImage("Go", canvas, 100, 1500, 300, 100)->gameObject()->AddComponent<engine::Button>();
        uitest::MakeImage("Tile", canvas, 100, 1200, 300, 100)->gameObject()->AddComponent<ResponseButton>();
        uitest::MakeImage("HintPopup", canvas, 100, 500, 600, 400)->gameObject()->SetActive(false);
    });
    engine::SceneManager::LoadScene("Sounds");
    driver.Step();
    // Drops whatever sounded while loading.
    Played();

    ASSERT_TRUE(ui.Tap("Canvas/Go"));
    EXPECT_EQ(Played(), (std::vector<std::string>{"click"}));
    // The tile's object hidden and shown again still clicks once a tap.
    GameObject* tile = ui.Find("Canvas/Tile");
    // If showing the tile bound its click again, two rounds would leave extra clicks in the log.
    for (int i = 0; i < 2; ++i) {
        tile->SetActive(false);
        tile->SetActive(true);
    }
    driver.Step();
    ASSERT_TRUE(ui.Tap(tile));
    EXPECT_EQ(Played(), (std::vector<std::string>{"click"}));

    GameObject* popup = ui.Find("Canvas/HintPopup");
    // Two shows with a hide between them: hiding makes no sound, so two chimes are expected.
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
    // The tap must still succeed, so the silence comes from the switch and not from a missed
    // button.
    ASSERT_TRUE(ui.Tap("Canvas/Go"));
    EXPECT_TRUE(Played().empty());
}
