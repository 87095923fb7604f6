/*
 * Checks how a sales category turns into colours, header text and button sprites, and how a change
 * reaches the objects that listen for it. The fixture builds a manager with its value tables and
 * one themed object with a widget for each role. Tests then set a category through the manager's
 * static calls, which broadcast it, or on the object itself, which stays local, and read the
 * result from the widgets. Build has to run first, since the widget pointers are null until then.
 */
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/theming/SalesCategoryManager.h"
#include "services/theming/SalesCategoryObject.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::TestDriver;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Keeps the header of each broadcast it hears, so the length of the list is the number of calls
// and an empty list proves that none came.
struct Recorder : Component, CategoryChangeListener {
    std::vector<std::string> headers;
    void OnCategoryChange(Color, Color, const std::string& header, std::shared_ptr<Sprite>,
                          std::shared_ptr<Sprite>) override
    {
        headers.push_back(header);
    }
};

struct ThemingFixture : ::testing::Test {
    TestDriver driver;
    SalesCategoryManager* manager{nullptr};
    SalesCategoryObject* object{nullptr};
    Image* mainGraphic{nullptr};
    Image* secondaryGraphic{nullptr};
    Text* header{nullptr};
    Button* button{nullptr};
    std::shared_ptr<Sprite> normalSelling{std::make_shared<Sprite>()};
    std::shared_ptr<Sprite> pressedSelling{std::make_shared<Sprite>()};

    void Build(SalesCategory own)
    {
        driver.LoadScene("Theme", [&](Scene&) {
            manager = GameObject::Create("Categories")->AddComponent<SalesCategoryManager>();
            // The entries follow the category numbers 0 to 3, with the default last. Selling is 2,
            // so its main colour is blue and its secondary colour green. Red stands for both
            // Relationship and Influencing, so a main colour alone cannot tell those two apart.
            manager->mainColors = {kRed, kGreen, kBlue, kRed, kGrey};
            manager->secondaryColors = {kGrey, kGrey, kGreen, kGrey, kBlue};
            manager->headers = {"relationship", "communication", "selling", "influencing", "général"};
            manager->buttonDefaultSprites.sellingValue = normalSelling;
            manager->buttonPressedSprites.sellingValue = pressedSelling;

            auto* go = GameObject::Create("Themed");
            mainGraphic = GameObject::Create("Main", go->transform())->AddComponent<Image>();
            secondaryGraphic = GameObject::Create("Secondary", go->transform())->AddComponent<Image>();
            header = GameObject::Create("Header", go->transform())->AddComponent<Text>();
            auto* buttonGo = GameObject::Create("Button", go->transform());
            // The broadcast test reads the sprite through button->image(), so the button's object
            // needs an image of its own.
            buttonGo->AddComponent<Image>();
            button = buttonGo->AddComponent<Button>();
            object = go->AddComponent<SalesCategoryObject>();
            // The lists and the category are filled in after the component is added, yet inside
            // the scene's build function; the own-category test finds them applied once the load
            // returns, without a step.
            object->mainColorObjects = {mainGraphic};
            object->secondaryColorObjects = {secondaryGraphic};
            object->headerObjects = {header};
            object->buttonObjects = {button};
            object->category = own;
        });
    }
};

} // namespace

TEST(CategoryPropertiesTable, NamedCategoriesAndDefaultForEverythingElse)
{
    StringProperties headers{"r", "c", "s", "i", "d"};
    struct Case {
        int value;
        const char* expected;
    };
    // 4 reads the last entry itself, while 5 and -1 lie outside the table and have to fall back to
    // the same entry.
    for (auto c :
         {Case{0, "r"}, Case{1, "c"}, Case{2, "s"}, Case{3, "i"}, Case{4, "d"}, Case{5, "d"}, Case{-1, "d"}})
        EXPECT_EQ(headers.GetProperty(static_cast<SalesCategory>(c.value)), c.expected) << c.value;
}

TEST_F(ThemingFixture, BroadcastTintsGraphicsHeadersAndButtons)
{
    Build(SalesCategory::None);
    driver.Step(); // the manager broadcasts its current category (None: the defaults) when it starts
    EXPECT_EQ(mainGraphic->color(), kGrey);
    // The themed object writes its header in capitals, and the accented letters have to change
    // too: "général" becomes "GÉNÉRAL".
    EXPECT_EQ(header->text(), "GÉNÉRAL");

    // No step follows, so the broadcast has to reach the widgets within the call.
    SalesCategoryManager::SetSelling();
    EXPECT_EQ(manager->currentCategory, SalesCategory::Selling);
    EXPECT_EQ(mainGraphic->color(), kBlue);
    EXPECT_EQ(secondaryGraphic->color(), kGreen);
    EXPECT_EQ(header->text(), "SELLING");
    EXPECT_EQ(button->image()->sprite(), normalSelling);
    EXPECT_EQ(button->spriteState().highlightedSprite, normalSelling);
    EXPECT_EQ(button->spriteState().pressedSprite, pressedSelling);
    EXPECT_EQ(SalesCategoryManager::GetMainCategoryColor(), kBlue);
    // The manager hands out the header as it was configured; only the displayed text is in
    // capitals.
    EXPECT_EQ(SalesCategoryManager::GetCategoryHeader(), "selling");
}

TEST_F(ThemingFixture, OwnCategoryAppliesAtOnceAndLaterBroadcastsWin)
{
    Build(SalesCategory::Communication);
    EXPECT_EQ(mainGraphic->color(), kGreen);
    EXPECT_EQ(header->text(), "COMMUNICATION");
    // Lets the manager's starting broadcast go by, so that the red below can only come from
    // Relationship.
    driver.Step();
    SalesCategoryManager::SetCategory(SalesCategory::Relationship);
    EXPECT_EQ(mainGraphic->color(), kRed);
    // A broadcast repaints the object but leaves its own category as it was set.
    EXPECT_EQ(object->category, SalesCategory::Communication);

    // Its own SetCategory touches only itself.
    auto* recorder = GameObject::Create("Rec")->AddComponent<Recorder>();
    // Registered after the Relationship broadcast, so a header recorded from here on could only
    // come from the object's own call.
    SalesCategoryManager::AddCategoryChangeListener(recorder);
    object->SetCategory(SalesCategory::Selling);
    EXPECT_EQ(mainGraphic->color(), kBlue);
    EXPECT_TRUE(recorder->headers.empty());
    EXPECT_EQ(manager->currentCategory, SalesCategory::Relationship);
}

TEST_F(ThemingFixture, ListenersRegisterOnceAndDropOutWhenDestroyed)
{
    Build(SalesCategory::None);
    auto* recorder = GameObject::Create("Rec")->AddComponent<Recorder>();
    // Counted with the themed object registered and the recorder not yet. Two adds give before +
    // 1, the removal brings it back to before, and destroying the themed object leaves before - 1.
    size_t before = SalesCategoryManager::ListenerCount();
    SalesCategoryManager::AddCategoryChangeListener(recorder);
    SalesCategoryManager::AddCategoryChangeListener(recorder);
    EXPECT_EQ(SalesCategoryManager::ListenerCount(), before + 1);
    SalesCategoryManager::SetInfluencing();
    // A listener entered twice would have recorded "influencing" twice for this one broadcast.
    EXPECT_EQ(recorder->headers, (std::vector<std::string>{"influencing"}));
    SalesCategoryManager::RemoveCategoryChangeListener(recorder);
    SalesCategoryManager::SetInfluencing();
    EXPECT_EQ(recorder->headers.size(), 1u);

    Destroy(object->gameObject());
    // The destruction takes effect with the frame, so the count is read after it.
    driver.Step();
    EXPECT_EQ(SalesCategoryManager::ListenerCount(), before - 1);
    SalesCategoryManager::SetSelling(); // reaches no destroyed listener
}

TEST(ThemingWithoutManager, NeutralValues)
{
    // The engine runs but no manager is created, so the static calls have to answer with fallback
    // values instead of using a null instance.
    TestDriver driver;
    EXPECT_EQ(SalesCategoryManager::instance(), nullptr);
    EXPECT_EQ(SalesCategoryManager::GetCategoryHeader(), "N/A");
    EXPECT_EQ(SalesCategoryManager::GetCategoryHeader(SalesCategory::Selling), "N/A");
    EXPECT_EQ(SalesCategoryManager::GetMainCategoryColor(SalesCategory::Selling), Color::black());
    EXPECT_EQ(SalesCategoryManager::GetSecondaryCategoryColor(), Color::black());
    EXPECT_EQ(SalesCategoryManager::GetButtonDefaultSprite(SalesCategory::Selling), nullptr);
    EXPECT_EQ(SalesCategoryManager::GetButtonPressedSprite(SalesCategory::Selling), nullptr);
    SalesCategoryManager::SetSelling(); // nothing to do
}
