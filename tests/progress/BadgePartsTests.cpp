/*
 * Checks the small parts around the badge screens one at a time: badge texts, the fading of cards,
 * corner visibility, and the components that play sounds. The text and fade functions are called
 * directly with tables of cases. The other tests need a running engine, so they build a few game
 * objects by hand and step a TestDriver. Where a component reads its fields on becoming active,
 * its object is kept inactive until they are set. The sound tests go through a real AudioManager
 * and read which clips its effect sources are playing.
 */
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "model/badges/BadgeData.h"
#include "platform/culture/Culture.h"
#include "platform/testing/TestDevice.h"
#include "progress/badges/BadgeItemDetailScrollFX.h"
#include "progress/badges/BadgeTexts.h"
#include "progress/sounds/ClickListenerButton.h"
#include "progress/sounds/PlayButtonClickFx.h"
#include "progress/sounds/PlaySFXOnClick.h"
#include "progress/sounds/PlaySFXOnClickResponseButton.h"
#include "progress/sounds/PlaySFXOnShow.h"
#include "progress/sounds/RendererExtensions.h"
#include "progress/sounds/VolumeTestPresenter.h"
#include "services/audio/AudioManager.h"
#include "services/audio/AudioObject.h"

#include <gtest/gtest.h>

namespace {

// Gives each tier a different goal, so the finished text reveals which tier was picked.
BadgeData Tiered(int current, int max)
{
    BadgeData badge;
    badge.CurrentTier = current;
    badge.MaxPossibleTier = max;
    badge.Tier1 = "t1";
    badge.Tier2 = "t2";
    badge.Tier3 = "t3";
    return badge;
}

TEST(BadgeTexts, TheDescriptionNamesTheNextTiersGoal)
{
    struct Case {
        int current, max;
        const char* goal;
    };
    // The goal is that of tier current + 1, held at the maximum: 1/3 gives "t2", while 2/2 stays
    // at "t2". An untiered 0/0 still gives "t1", and 3/4 falls back to "t3" as there is no fourth
    // goal. Outside that range, at 4/4 or -1/3, the goal is empty and the text becomes "Reach ,
    // then ". Two marks in the text show that both are filled.
    for (const Case& c :
         {Case{0, 3, "t1"}, Case{0, 0, "t1"}, Case{1, 3, "t2"}, Case{1, 1, "t1"}, Case{2, 3, "t3"},
          Case{2, 2, "t2"}, Case{3, 3, "t3"}, Case{3, 4, "t3"}, Case{4, 4, ""}, Case{-1, 3, ""}})
        EXPECT_EQ(BadgeTexts::FinalizedDescription(Tiered(c.current, c.max), "Reach %s, then %s"),
                  std::string("Reach ") + c.goal + ", then " + c.goal)
            << c.current << "/" << c.max;
    // At 2/3 the third goal is next, and its value "-1" is shown as a word instead of a number.
    auto all = Tiered(2, 3);
    all.Tier3 = "-1";
    // No localisation table here: the built-in word.
    EXPECT_EQ(BadgeTexts::FinalizedDescription(all, "Win %s"), "Win all");
    // A description without a mark comes back unchanged.
    EXPECT_EQ(BadgeTexts::FinalizedDescription(all, "No mark"), "No mark");
}

TEST(BadgeTexts, MarksAreReplacedEverywhereAndLongDatesFollowTheLanguage)
{
    // The replacement contains the mark itself. The search must go on after the inserted text, or
    // it would find the same mark again without end.
    EXPECT_EQ(BadgeTexts::ReplaceAll("[] and [] []", "[]", "x[]"), "x[] and x[] x[]");
    EXPECT_EQ(BadgeTexts::ReplaceAll("none", "[]", "x"), "none");
    const auto when = *platform::DateTime::FromParts(2021, 3, 9);
    // Regional variants are formatted with one culture per language: es-MX as es-ES and zh-TW as
    // zh-CN. The expected text comes from Culture, so the test pins the mapping and not the
    // wording.
    EXPECT_EQ(BadgeTexts::LongDateForLanguage(when, "es-MX"),
              platform::Culture{"es-ES"}.FormatLongDate(when));
    EXPECT_EQ(BadgeTexts::LongDateForLanguage(when, "zh-TW"),
              platform::Culture{"zh-CN"}.FormatLongDate(when));
    EXPECT_EQ(BadgeTexts::LongDateForLanguage(when, "en-US"), "Tuesday, March 9, 2021");
    EXPECT_EQ(BadgeTexts::AwardDate(when), "Tuesday, March 9, 2021");
}

TEST(BadgeItemDetailScrollFX, TheCardFadesWithItsDistance)
{
    struct Case {
        float x, group, shadow;
    };
    // With the centre at 540 and a width of 1080, the distance is d = |x - 540| / 1080, limited to
    // 1. The group alpha is 1 - 0.2d and the shadow alpha 1 - d. At x = 810, d is 0.25, which
    // gives 0.95 and 0.75. At -2000, d would be about 2.35 and is held at 1, giving 0.8 and 0.
    for (const Case& c : {Case{540, 1, 1}, Case{1080, 0.9f, 0.5f}, Case{0, 0.9f, 0.5f},
                          Case{810, 0.95f, 0.75f}, Case{1620, 0.8f, 0}, Case{-2000, 0.8f, 0}}) {
        EXPECT_FLOAT_EQ(BadgeItemDetailScrollFX::GroupAlphaAt(c.x, 540, 1080), c.group) << c.x;
        EXPECT_FLOAT_EQ(BadgeItemDetailScrollFX::ShadowAlphaAt(c.x, 540, 1080), c.shadow) << c.x;
    }
}

class UiParts : public ::testing::Test {
protected:
    engine::testing::TestDriver driver{};

    engine::RectTransform* RectAt(engine::Vector2 centre, engine::Vector2 size)
    {
        auto* go = engine::GameObject::CreateWith<engine::RectTransform>("Rect");
        auto* rect = static_cast<engine::RectTransform*>(go->transform());
        // With both anchors at one point the size delta is the full size and nothing stretches, so
        // centre and size can be read as screen coordinates.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(centre);
        return rect;
    }
};

TEST_F(UiParts, CornersOnTheScreenCountAndTheFarBordersAreOutside)
{
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    struct Case {
        engine::Vector2 centre, size;
        int corners;
    };
    // A corner counts when 0 <= x < width and 0 <= y < height. Centred at w - 50 with size 100,
    // the right edge lies exactly on w, so two corners drop out; centred at 50,50 the left and
    // lower edges lie on 0 and still count. Centred on the origin, just the corner at 50,50 is
    // inside.
    for (const Case& c : {Case{{w / 2, h / 2}, {100, 100}, 4}, Case{{w - 50, h / 2}, {100, 100}, 2},
                          Case{{50, 50}, {100, 100}, 4}, Case{{0, 0}, {100, 100}, 1},
                          Case{{w / 2, h - 50}, {100, 100}, 2}, Case{{-500, -500}, {100, 100}, 0}}) {
        auto* rect = RectAt(c.centre, c.size);
        EXPECT_EQ(RendererExtensions::CountCornersVisibleFrom(rect), c.corners)
            << c.centre.x << "," << c.centre.y;
        // Fully visible means all four corners count, and visible means at least one does.
        EXPECT_EQ(RendererExtensions::IsFullyVisibleFrom(rect), c.corners == 4);
        EXPECT_EQ(RendererExtensions::IsVisibleFrom(rect), c.corners > 0);
    }
    // A null rect is accepted and has no visible corners.
    EXPECT_EQ(RendererExtensions::CountCornersVisibleFrom(nullptr), 0);
}

TEST_F(UiParts, TheClickSoundFollowsTheButtonsState)
{
    auto active = std::make_shared<AudioObject>();
    auto inactive = std::make_shared<AudioObject>();
    auto* plain = engine::GameObject::Create("Plain")->AddComponent<PlaySFXOnClick>();
    plain->activeSFXObject = active;
    plain->inactiveSFXObject = inactive;
    // The object has no button whose state could be asked, so the active sound is the default.
    EXPECT_EQ(plain->ChosenSound(), active) << "without a button";

    auto* go = engine::GameObject::CreateWith<engine::RectTransform>("Button");
    auto* button = go->AddComponent<engine::Button>();
    auto* sound = go->AddComponent<PlaySFXOnClick>();
    sound->activeSFXObject = active;
    sound->inactiveSFXObject = inactive;
    driver.Step();
    EXPECT_EQ(sound->ChosenSound(), active);
    button->SetInteractable(false);
    EXPECT_EQ(sound->ChosenSound(), inactive);
    // A missing inactive sound must not fall back to the active one, or a dead button would sound
    // as if it worked.
    sound->inactiveSFXObject = nullptr;
    EXPECT_EQ(sound->ChosenSound(), nullptr) << "nothing plays";
    button->SetInteractable(true);
    // Interactable but disabled as a component: either condition alone is enough to select the
    // inactive sound.
    button->SetEnabled(false);
    sound->inactiveSFXObject = inactive;
    EXPECT_EQ(sound->ChosenSound(), inactive);
}

TEST_F(UiParts, TheSoundCheckRestartsTheClipAndHidesTheAnimationAtItsEnd)
{
    auto* page = engine::GameObject::CreateWith<engine::RectTransform>("VolumeTest");
    // Kept inactive while the three fields are assigned, so that the presenter first becomes
    // active with all of them in place.
    page->SetActive(false);
    auto* check = page->AddComponent<VolumeTestPresenter>();
    auto* button = engine::GameObject::CreateWith<engine::RectTransform>("Check", page->transform())
                       ->AddComponent<engine::Button>();
    auto* effect = engine::GameObject::Create("Effect", page->transform());
    auto* animator = effect->AddComponent<engine::Animator>();
    auto* source = page->AddComponent<engine::AudioSource>();
    // 44100 samples at 44100 Hz make a clip of one second, which the times below depend on.
    source->SetClip(engine::AudioClip::Create("test", 44100, 1, 44100));
    check->_checkButton = button;
    check->_soundAnimator = animator;
    check->_audioSource = source;
    page->SetActive(true);
    EXPECT_FALSE(effect->activeSelf());

    button->Press();
    driver.Step();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(effect->activeSelf());
    // Well inside the one-second clip. Without a restart the position would stay near 0.6, far
    // above the 0.2 allowed below.
    driver.Advance(0.6);
    button->Press();
    driver.Step();
    EXPECT_LT(source->time(), 0.2f) << "a second click starts the clip again";
    EXPECT_TRUE(check->IsWatching());
    // Longer than the whole restarted clip, so the presenter must notice the end by itself, hide
    // the animation and stop watching.
    driver.Advance(1.5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(check->IsWatching());
}

// An answer button as its click-sound component sees it.
class FakeAnswerButton : public engine::Component, public ClickListenerButton {
public:
    // Handles are the position plus one, so the first is 1.
    int AddClickListener(Listener listener) override
    {
        listeners.push_back(std::move(listener));
        return static_cast<int>(listeners.size());
    }
    // Blanks the slot instead of erasing it, which keeps the handles given out earlier valid. The
    // handle must be one that AddClickListener returned.
    void RemoveClickListener(int handle) override { listeners[static_cast<size_t>(handle - 1)] = nullptr; }
    void Click()
    {
        // Calls listeners in the order they were added and passes over the blanked slots.
        for (const auto& listener : listeners)
            if (listener)
                listener();
    }
    std::vector<Listener> listeners;
};

struct SoundParts : ::testing::Test {
    // Declared before the driver so that it exists first and is destroyed last.
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver{};
    AudioManager* manager{nullptr};

    void SetUp() override
    {
        auto* go = engine::GameObject::Create("Audio");
        // The manager is added to an inactive object and comes alive on SetActive; the step after
        // it gives it a frame before the test begins.
        go->SetActive(false);
        manager = go->AddComponent<AudioManager>();
        go->SetActive(true);
        driver.Step();
    }
    static std::shared_ptr<AudioObject> Sound(const std::string& name)
    {
        auto sound = std::make_shared<AudioObject>();
        // 500 samples at 1000 Hz last half a second, so advancing by one second lets the clip run
        // out.
        sound->audioClip = engine::AudioClip::Create(name, 500, 1, 1000);
        sound->defaultVolume = 1;
        return sound;
    }
    // The names of the clips the effect sources are playing.
    std::vector<std::string> Playing() const
    {
        std::vector<std::string> names;
        // A source may be gone or have no clip, so both are checked before the name is read.
        for (const auto& source : manager->SFXSources)
            if (auto* s = source.Get(); s && s->isPlaying() && s->clip())
                names.push_back(s->clip()->name());
        return names;
    }
};

TEST_F(SoundParts, EachSoundComponentPlaysThroughTheAudioManagerAndNotWithEffectsOff)
{
    auto* go = engine::GameObject::CreateWith<engine::RectTransform>("Button");
    auto* button = go->AddComponent<engine::Button>();
    go->AddComponent<PlayButtonClickFx>()->_audioFx = Sound("click");
    auto* onClick = go->AddComponent<PlaySFXOnClick>();
    onClick->activeSFXObject = Sound("tap");
    auto* answer = engine::GameObject::Create("Answer");
    auto* answerButton = answer->AddComponent<FakeAnswerButton>();
    // The answer button is already on the object and the sound is set before activation, so the
    // component has both when it starts listening.
    answer->SetActive(false);
    answer->AddComponent<PlaySFXOnClickResponseButton>()->_activeFx = Sound("answer");
    answer->SetActive(true);
    auto* shown = engine::GameObject::Create("Popup");
    // This sound plays when the object becomes active, so it has to stay hidden until the gestures
    // begin.
    shown->SetActive(false);
    shown->AddComponent<PlaySFXOnShow>()->sfxObject = Sound("popup");
    driver.Step();

    button->Press();
    engine::PointerEventData click;
    // Press reaches the button's click sound, while PlaySFXOnClick takes the pointer event, so it
    // is called separately.
    onClick->OnPointerClick(click);
    answerButton->Click();
    shown->SetActive(true);
    driver.Step();
    auto playing = Playing();
    // Which source plays which clip does not matter, so the names are sorted before comparing.
    std::sort(playing.begin(), playing.end());
    EXPECT_EQ(playing, (std::vector<std::string>{"answer", "click", "popup", "tap"}));

    // Effects off: the same gestures play nothing more.
    driver.Advance(1);
    // The second that has just passed outlasts the half-second clips, so anything found playing
    // below must come from the new gestures.
    AudioManager::MuteSFX(true);
    button->Press();
    onClick->OnPointerClick(click);
    answerButton->Click();
    // Hidden first, because the popup is still active from above and showing it again would not be
    // a change.
    shown->SetActive(false);
    shown->SetActive(true);
    driver.Step();
    EXPECT_EQ(Playing(), std::vector<std::string>{});

    // A disabled answer button's sound component stops listening.
    AudioManager::MuteSFX(false);
    // Effects are back on by now, so silence can come only from the disabled component.
    answer->GetComponent<PlaySFXOnClickResponseButton>()->SetEnabled(false);
    answerButton->Click();
    driver.Step();
    EXPECT_EQ(Playing(), std::vector<std::string>{});
}

} // namespace
