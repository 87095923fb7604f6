#pragma once

#include "engine/GameObject.h"
#include "engine/Lifetime.h"
#include "engine/testing/TestDriver.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "platform/testing/TestDevice.h"
#include "services/connectivity/RetryActionPopup.h"
#include "services/session/PersistentService.h"
#include "tests/engine/UiScene.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A retry popup of the given kind over the session's event that `eventOf` names: it fades in on a
// failure, its retry runs only the last failure's action and fades it out (unless that action
// fails again at once), and once destroyed it no longer listens.
template <class Popup>
void ExpectRetryPopupRunsTheLastAction(
    const std::function<RetryActionPopup::RetryEvent&(PersistentService&)>& eventOf)
{
    platform::testing::TestDevice device;
    engine::testing::TestDriver driver;
    engine::testing::UiDriver ui{driver};
    auto* session = engine::GameObject::Create("PersistentService")->AddComponent<PersistentService>();
    auto* canvas = uitest::MakeCanvas();
    auto* popupObject = uitest::MakeRect("RetryPopup", canvas, 0, 0, 1080, 1920);
    auto* group = popupObject->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    auto* retry = uitest::MakeImage("Retry", popupObject, 340, 800, 400, 150);
    auto* popup = popupObject->AddComponent<Popup>();
    popup->_retryButton = retry->gameObject()->AddComponent<engine::Button>();
    popup->_retryPopupCanvasGroup = group;
    driver.Step();

    std::vector<std::string> ran;
    RetryActionPopup::RetryEvent& event = eventOf(*session);
    event.Raise([&] { ran.push_back("first"); });
    event.Raise([&] { ran.push_back("second"); });
    EXPECT_TRUE(group->blocksRaycasts());
    driver.Advance(0.3);
    EXPECT_EQ(group->alpha(), 1);
    ASSERT_TRUE(ui.Tap("Canvas/RetryPopup/Retry"));
    EXPECT_EQ(ran, std::vector<std::string>{"second"}) << "only the last failure's action runs";
    EXPECT_FALSE(group->interactable());
    driver.Advance(0.3);
    EXPECT_EQ(group->alpha(), 0);

    // A retry that fails again at once leaves the popup up, holding the new failure's action.
    event.Raise([&] { event.Raise([&] { ran.push_back("again"); }); });
    driver.Advance(0.3);
    ASSERT_TRUE(ui.Tap("Canvas/RetryPopup/Retry"));
    EXPECT_TRUE(group->blocksRaycasts());
    driver.Advance(0.3);
    EXPECT_EQ(group->alpha(), 1);
    ASSERT_TRUE(ui.Tap("Canvas/RetryPopup/Retry"));
    EXPECT_EQ(ran.back(), "again");

    engine::Destroy(popupObject);
    driver.Step();
    EXPECT_FALSE(event.HasListeners()) << "a destroyed popup stops listening";
}
