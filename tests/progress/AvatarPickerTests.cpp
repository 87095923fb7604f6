/*
 * Exercises the avatar picker by tapping its icons and its submit button and recording what it
 * submits. The fixture builds an event system and a picker on a canvas, and connects a handler
 * that stores each submitted id. A test calls Init with a list of assets, steps a frame, taps
 * icons and then checks the highlight, the submit button and the stored ids. Init may be called
 * again on the same picker, and the second test fixes what survives that.
 */
#include "engine/GameObject.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "model/content/ContentfulAsset.h"
#include "progress/settings/ProfileIcon.h"
#include "progress/settings/ProfileIconOverlay.h"
#include "progress/settings/SelectProfilePresenter.h"
#include "scenes/SettingPanels.h"
#include "tests/engine/UiScene.h"

#include <gtest/gtest.h>

namespace {

// Sets nothing but the id, which is the value that comes back as an icon's image id and as the
// submitted choice.
std::vector<std::shared_ptr<ContentfulAsset>> Avatars(std::initializer_list<const char*> ids)
{
    std::vector<std::shared_ptr<ContentfulAsset>> assets;
    for (const char* id : ids) {
        auto asset = std::make_shared<ContentfulAsset>();
        asset->ContentfulId = id;
        assets.push_back(asset);
    }
    return assets;
}

struct AvatarPicker : ::testing::Test {
    engine::testing::TestDriver driver;
    // Built from driver, so it must stay declared after it: members are initialised in declaration
    // order.
    engine::testing::UiDriver ui{driver};
    SelectProfilePresenter* picker{nullptr};
    // Keeps all submissions in order, so a test sees a doubled one as well as a wrong id.
    std::vector<std::string> submitted;
    engine::Connection submissions;

    void SetUp() override
    {
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        picker = SettingPanels::AvatarPicker(uitest::MakeCanvas());
        submissions =
            picker->OnSubmitProfile.Connect([this](const std::string& id) { submitted.push_back(id); });
        driver.Step();
    }
    // Uses at(), so a missing icon throws instead of reading past the end.
    engine::GameObject* Icon(size_t i) { return picker->Icons().at(i)->gameObject(); }
    bool SubmitInteractable() { return picker->_selectProfileSubmitButton->IsInteractable(); }
};

TEST_F(AvatarPicker, ASelectionMovesTheHighlightAndSubmitSendsTheLastChoice)
{
    picker->Init(Avatars({"a1", "a2", "a3"}));
    driver.Step();
    ASSERT_EQ(picker->Icons().size(), 3u);
    EXPECT_FALSE(SubmitInteractable());
    auto* overlay = picker->_selectOverlayIcon.Get();
    EXPECT_FALSE(overlay->gameObject()->activeSelf());

    // Two taps in a row: the highlight must leave the first icon, and the later choice must
    // replace the earlier one.
    ASSERT_TRUE(ui.Tap(Icon(0)));
    ASSERT_TRUE(ui.Tap(Icon(2)));
    EXPECT_EQ(picker->SelectedAvatarId(), "a3");
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    EXPECT_TRUE(picker->_selectProfileForeground->gameObject()->activeSelf());
    EXPECT_EQ(overlay->transform()->position(), Icon(2)->transform()->position());
    // The highlight is drawn above the foreground, the foreground above the grid.
    auto* parent = overlay->transform()->parent();
    // Later siblings are drawn over earlier ones, so the last child is on top and the one before
    // it lies directly beneath.
    EXPECT_EQ(parent->GetChild(parent->childCount() - 1), overlay->transform());
    EXPECT_EQ(parent->GetChild(parent->childCount() - 2), picker->_selectProfileForeground->transform());
    ASSERT_TRUE(SubmitInteractable());
    ASSERT_TRUE(ui.Tap(picker->_selectProfileSubmitButton->gameObject()));
    EXPECT_EQ(submitted, (std::vector<std::string>{"a3"}));
}

TEST_F(AvatarPicker, ASecondInitKeepsTheFirstIconsAndResetsTheHighlightAndSubmit)
{
    picker->Init(Avatars({"a1", "a2"}));
    driver.Step();
    ASSERT_TRUE(ui.Tap(Icon(1)));
    ASSERT_TRUE(SubmitInteractable());
    // Three new ids against two existing icons: a rebuild would show in the count and in the first
    // id.
    picker->Init(Avatars({"b1", "b2", "b3"}));
    driver.Step();
    ASSERT_EQ(picker->Icons().size(), 2u);
    EXPECT_EQ(picker->Icons()[0]->ProfileImageId(), "a1");
    // The id is kept while the highlight and the submit button are reset, so SelectedAvatarId
    // alone does not tell whether a choice can be submitted.
    EXPECT_EQ(picker->SelectedAvatarId(), "a2") << "the choice stays";
    EXPECT_FALSE(SubmitInteractable());
    EXPECT_FALSE(picker->_selectOverlayIcon->gameObject()->activeSelf());
    EXPECT_FALSE(picker->_selectProfileForeground->gameObject()->activeSelf());
    // A submit before the next choice is not possible; the bound handler still runs once.
    ASSERT_TRUE(ui.Tap(Icon(0)));
    ASSERT_TRUE(ui.Tap(picker->_selectProfileSubmitButton->gameObject()));
    // Had the second Init bound the handler again, this would hold "a1" twice.
    EXPECT_EQ(submitted, (std::vector<std::string>{"a1"}));
}

} // namespace
