// The role-play's small popups and the background catalogue and pan, each on a scene of its own.
#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/SceneManager.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/testing/TestDevice.h"
#include "roleplay/RoleplayAwardCoachMarkPresenter.h"
#include "roleplay/RoleplayBackgroundAssets.h"
#include "roleplay/RoleplayBackgroundScroll.h"
#include "roleplay/RoleplayGreenZonePresenter.h"
#include "roleplay/RoleplayHintChoicePresenter.h"
#include "roleplay/VoxaPracticeMakesPerfectPopup.h"
#include "services/scenes/ScenesManager.h"
#include "services/ui/UiLayout.h"
#include "services/ui/widgets/MultipliedGraphicFade.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

// A canvas with an event system; `build` adds the parts under it.
struct PopupScene {
    explicit PopupScene(const std::function<void(GameObject*)>& build)
    {
        // An empty "Main" gives popups that leave the role-play a scene to load.
        engine::SceneManager::RegisterScene("Main", [](engine::Scene&) {});
        // The builder is copied into the scene function because that function runs again when a
        // popup reloads "Roleplay". The constructor's reference may by then point at a temporary
        // that is gone.
        driver.LoadScene("Roleplay", [build](engine::Scene&) {
            GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
            build(UiLayout::Canvas("Canvas", 0));
        });
        loads =
            engine::SceneManager::sceneLoaded().Connect([this](engine::Scene* scene, engine::LoadSceneMode) {
                if (scene)
                    loaded.push_back(scene->name());
            });
        driver.Step();
        // Drops whatever the set-up itself recorded, so `loaded` lists only scenes loaded by what
        // the test does afterwards.
        loaded.clear();
    }
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver;
    // Built from the driver, so it has to stay declared after it.
    engine::testing::UiDriver ui{driver};
    std::vector<std::string> loaded;
    engine::Connection loads;
};

TEST(RoleplayPopups, TheHintPopupIsFilledFromItsChildrenAndOneGotItHidesItShownTwice)
{
    RoleplayHintChoicePresenter* hint = nullptr;
    RoleplayGreenZonePresenter* greenZone = nullptr;
    GameObject* other = nullptr;
    // The objects are created under the names and paths that OnValidate looks up, and OnValidate
    // is called only once the children exist. No reference is assigned by hand, so the checks
    // below prove the lookup.
    PopupScene scene([&](GameObject* canvas) {
        GameObject* zone = UiLayout::Stretched("GreenZonePanel", canvas);
        UiLayout::AddText(RoleplayGreenZonePresenter::kContentTextPath, zone);
        greenZone = zone->AddComponent<RoleplayGreenZonePresenter>();
        greenZone->OnValidate();

        GameObject* popup = UiLayout::Stretched("Hint", canvas);
        GameObject* contents = UiLayout::Stretched("Contents", UiLayout::Stretched("HintPopup", popup));
        UiLayout::AddText("NPCSubtitleLine", contents);
        UiLayout::AddText("NPCPortraitName", contents);
        UiLayout::AddButton("NPCGotItButton", contents, "Got it");
        hint = popup->AddComponent<RoleplayHintChoicePresenter>();
        hint->OnValidate();
        // The popup starts inactive, so Show has to work on an object that is not yet running.
        popup->SetActive(false);
        // Created after the popup and therefore in front of it, which gives Show something to move
        // past.
        other = UiLayout::Stretched("Other", canvas);
    });
    ASSERT_TRUE(greenZone->_contentText);
    ASSERT_TRUE(greenZone->_thisRectTransform);
    greenZone->FillContent("What matters most to you?");
    EXPECT_EQ(greenZone->_contentText->text(), "What matters most to you?");
    greenZone->Show(false);
    EXPECT_FALSE(greenZone->gameObject()->activeSelf());
    greenZone->Show(true);
    EXPECT_TRUE(greenZone->gameObject()->activeSelf());

    ASSERT_TRUE(hint->_contentText && hint->_trainerNameText && hint->_gotItButton &&
                hint->_thisRectTransform);
    hint->FillContent("Ask about the budget");
    EXPECT_EQ(hint->_contentText->text(), "Ask about the budget");
    // Shown twice on purpose: the single tap below must still close it, and the second call must
    // not undo the first.
    hint->Show(true);
    hint->Show(true);
    scene.driver.Step();
    // Later siblings are drawn over earlier ones, so the last index means that nothing else under
    // the canvas covers the popup.
    EXPECT_EQ(hint->transform()->GetSiblingIndex(), hint->transform()->parent()->childCount() - 1)
        << "on top";
    ASSERT_TRUE(scene.ui.TapLabel("Got it"));
    scene.driver.Step();
    EXPECT_FALSE(hint->gameObject()->activeSelf());
    EXPECT_EQ(hint->transform()->GetSiblingIndex(), 0) << "below its siblings";

    // Puts another panel in front again, so the next Show has to raise the popup anew instead of
    // relying on its earlier place.
    other->transform()->SetAsLastSibling();
    hint->Show(true);
    scene.driver.Step();
    EXPECT_TRUE(hint->gameObject()->activeSelf());
    EXPECT_EQ(hint->transform()->GetSiblingIndex(), hint->transform()->parent()->childCount() - 1)
        << "on top again";
    // Unlike the first round there is no step between the tap and the check: the popup must be
    // inactive as soon as the click has been handled.
    ASSERT_TRUE(scene.ui.TapLabel("Got it"));
    EXPECT_FALSE(hint->gameObject()->activeSelf());
}

// Practise first and try again now, each from a fresh scene.
TEST(RoleplayPopups, PractiseFirstAndTryAgainNowSetAndClearTheFlag)
{
    for (bool practise : {true, false}) {
        SCOPED_TRACE(practise ? "practise first" : "try again now");
        VoxaPracticeMakesPerfectPopup* popup = nullptr;
        ScenesManager* scenes = nullptr;
        // The builder captures the outer locals by reference, so after a reload `popup` points at
        // the new scene's popup, while `scenes` stays the one manager that survives scene loads.
        PopupScene scene([&](GameObject* canvas) {
            // Once: "Try again now" loads this scene again, and a second manager would be a
            // duplicate that removes itself.
            if (!scenes) {
                auto* services = GameObject::Create("Services");
                scenes = services->AddComponent<ScenesManager>();
                engine::DontDestroyOnLoad(services);
            }
            GameObject* go = UiLayout::Stretched("PracticeFirstPopup", canvas);
            go->AddComponent<engine::Image>();
            go->AddComponent<MultipliedGraphicFade>();
            popup = go->AddComponent<VoxaPracticeMakesPerfectPopup>();
            popup->_practiceFirstButton = UiLayout::AddButton("PracticeFirst", go, "Practise first");
            popup->_tryAgainNowButton = UiLayout::AddButton("TryAgainNow", go, "Try again now");
            // Moves the second button 200 units down, away from its default place, so that a tap
            // aimed at one label does not land on the other button.
            UiLayout::Rect(popup->_tryAgainNowButton->gameObject())->SetAnchoredPosition({0, -200});
        });
        auto* fade = popup->GetComponent<MultipliedGraphicFade>();
        // The fade's target follows the popup's active state: 1 while it is active, 0 once it is
        // switched off, and 1 again when it returns. The target changes at once, without a step;
        // only the visible fade needs time.
        EXPECT_EQ(fade->targetValue(), 1) << "shown with the popup";
        popup->gameObject()->SetActive(false);
        EXPECT_EQ(fade->targetValue(), 0);
        popup->gameObject()->SetActive(true);
        scene.driver.Advance(0.3);
        // The flag starts at the opposite of the expected value, so the check after the tap fails
        // if the button never writes it.
        scenes->IsChoosePracticeFirst = !practise;
        const char* label = practise ? "Practise first" : "Try again now";
        ASSERT_TRUE(scene.ui.TapLabel(label));
        scene.driver.Step(2);
        EXPECT_EQ(scenes->IsChoosePracticeFirst, practise);
        // Exactly one scene may load: "Main" for practising first, or "Roleplay" again for another
        // try. A button that triggered two loads would give a longer list and fail.
        EXPECT_EQ(scene.loaded, std::vector<std::string>{practise ? "Main" : "Roleplay"});
    }
}

TEST(RoleplayPopups, TheCoachMarkClosesWithItsButton)
{
    RoleplayAwardCoachMarkPresenter* mark = nullptr;
    PopupScene scene([&](GameObject* canvas) {
        GameObject* go = UiLayout::Stretched("AwardCoachMark", canvas);
        mark = go->AddComponent<RoleplayAwardCoachMarkPresenter>();
        // The button is assigned while the scene is being built, before the step in PopupScene's
        // constructor, so the presenter has it when it starts.
        mark->_closeButton = UiLayout::AddButton("Close", go, "Close");
    });
    ASSERT_TRUE(scene.ui.TapLabel("Close"));
    EXPECT_FALSE(mark->gameObject()->activeSelf());
}

TEST(RoleplayBackgrounds, TheCatalogueGivesTheFirstPackageOfAName)
{
    RoleplayBackgroundAssets assets;
    EXPECT_EQ(assets.GetRoleplayBackgroundByOrderName("Shop"), nullptr) << "empty";
    // "Shop" appears twice with different pictures to tell the first match from the last, and
    // "Bank" has no picture at all, to show that a package is found by name whatever it contains.
    assets._roleplayBackgroundPackages = {{"Shop", engine::Sprite::Placeholder("zone-1", 8, 8), {}, {}},
                                          {"Bank", {}, {}, {}},
                                          {"Shop", engine::Sprite::Placeholder("zone-2", 8, 8), {}, {}}};
    const auto* shop = assets.GetRoleplayBackgroundByOrderName("Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->greenZoneBackground->name(), "zone-1");
    // The result points into the catalogue's own list and is not a copy, so it stays valid only as
    // long as that list is not changed.
    EXPECT_EQ(assets.GetRoleplayBackgroundByOrderName("Bank"), &assets._roleplayBackgroundPackages[1]);
    EXPECT_EQ(assets.GetRoleplayBackgroundByOrderName("shop"), nullptr) << "exact letter case";
    EXPECT_EQ(assets.GetRoleplayBackgroundByOrderName("Cafe"), nullptr);
}

// The background pans from its start to its end over 0.5 s + 3 s and then raises its event,
// whether or not there is anywhere to go.
TEST(RoleplayBackgrounds, APanRunsThreeAndAHalfSecondsAndEndsWithTheEvent)
{
    // The canvas is 1080 wide, so a 1680 wide picture hangs over by 1680 - 1080 = 600. At x = 0
    // its left edge meets the canvas edge, and at x = -600 its right edge does. A 1080 wide
    // picture has no overhang, so start and end are both 0.
    struct Case {
        int width;
        RoleplayBackgroundScroll::MoveDirection dir;
        float start, end;
    };
    using Dir = RoleplayBackgroundScroll::MoveDirection;
    for (const Case& c : {Case{1080, Dir::RightToLeft, 0, 0}, Case{1680, Dir::RightToLeft, -600, 0},
                          Case{1680, Dir::LeftToRight, 0, -600}}) {
        SCOPED_TRACE(std::to_string(c.width) +
                     (c.dir == Dir::RightToLeft ? " right to left" : " left to right"));
        RoleplayBackgroundScroll* scroll = nullptr;
        PopupScene scene([&](GameObject* canvas) {
            // Anchor and pivot both sit on the left edge, which makes the x position the offset of
            // the picture's left side. The 10 by 10 size and the x of 50 are deliberately wrong
            // and must be replaced; the y of 30 must survive the whole pan.
            GameObject* go = UiLayout::Centred("Background", canvas, {0, 0.5f}, {10, 10});
            UiLayout::Rect(go)->SetPivot({0, 0.5f});
            UiLayout::Rect(go)->SetAnchoredPosition({50, 30});
            go->AddComponent<engine::Image>()->SetSprite(engine::Sprite::Placeholder("bg", c.width, 1920));
            scroll = go->AddComponent<RoleplayBackgroundScroll>();
        });
        int ends = 0;
        // Despite its name, this event is raised when the pan is over, so the count stays at 0
        // until then.
        scroll->OnConversationStart.AddListener([&] { ++ends; });
        auto* rect = UiLayout::Rect(scroll->gameObject());
        // No sprite is passed, so the picture already on the image is used and gives its native
        // size. The start position is applied in the call itself, before time moves on.
        scroll->OnScroll(nullptr, c.dir);
        EXPECT_EQ(rect->sizeDelta().x, static_cast<float>(c.width)) << "native size";
        EXPECT_EQ(rect->anchoredPosition().x, c.start);
        EXPECT_EQ(rect->anchoredPosition().y, 30) << "the height stays";
        EXPECT_FALSE(scroll->IsFinished());
        // The advances add up to 0.45 s, inside the delay, then 2.45 s, inside the pan, then 3.40
        // s, just before the end, and 3.50 s, where the event is due.
        scene.driver.Advance(0.45);
        EXPECT_EQ(rect->anchoredPosition().x, c.start) << "still in the delay";
        scene.driver.Advance(2.0);
        // With equal ends there is no position in between to check, but the event still has to
        // wait its full time.
        if (c.start != c.end) {
            EXPECT_NE(rect->anchoredPosition().x, c.start);
            EXPECT_NE(rect->anchoredPosition().x, c.end);
        }
        EXPECT_EQ(ends, 0);
        scene.driver.Advance(0.95);
        EXPECT_EQ(ends, 0) << "not before 3.5 s";
        scene.driver.Advance(0.1);
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(scroll->IsFinished());
        // The final position must be exact, not merely close, so no strip of canvas shows beside
        // the picture.
        EXPECT_EQ(rect->anchoredPosition().x, c.end);
        EXPECT_EQ(rect->anchoredPosition().y, 30);
    }
}

TEST(RoleplayBackgrounds, UpdateInfoShowsANewPictureAtItsStart)
{
    RoleplayBackgroundScroll* scroll = nullptr;
    PopupScene scene([&](GameObject* canvas) {
        GameObject* go = UiLayout::Centred("Background", canvas, {0, 0.5f}, {10, 10});
        go->AddComponent<engine::Image>();
        scroll = go->AddComponent<RoleplayBackgroundScroll>();
    });
    auto picture = engine::Sprite::Placeholder("wide", 1500, 1920);
    // The overhang is 1500 - 1080 = 420, so a pan from right to left starts at -420, and one from
    // left to right starts at 0. Both are checked without a step, since the position is set in the
    // call.
    scroll->UpdateInfo(picture, RoleplayBackgroundScroll::MoveDirection::RightToLeft);
    EXPECT_EQ(scroll->GetComponent<engine::Image>()->sprite(), picture);
    EXPECT_EQ(UiLayout::Rect(scroll->gameObject())->anchoredPosition().x, -420);
    scroll->UpdateInfo(nullptr, RoleplayBackgroundScroll::MoveDirection::LeftToRight);
    EXPECT_EQ(scroll->GetComponent<engine::Image>()->sprite(), picture) << "no sprite keeps the picture";
    EXPECT_EQ(UiLayout::Rect(scroll->gameObject())->anchoredPosition().x, 0);
}

} // namespace
