/*
 * Assembles a video player panel from code: two invisible layout rectangles, the video surface, a
 * tap area, a play button and a bar with an exit button and a layout toggle. Each part is handed
 * to the player component through its fields, and the panel is returned still inactive. Children
 * are created from back to front, so the controls lie above the tap area, which lies above the
 * video.
 */
#include "scenes/MediaPanels.h"

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/video/VideoPlayer.h"
#include "services/ui/UiLayout.h"
#include "webviews/video/CustomVideoPlayer.h"

CustomVideoPlayer* MediaPanels::BuildCustomVideoPlayer(engine::GameObject* parent)
{
    auto* panel = UiLayout::Stretched("CustomVideoPlayer", parent);
    // Switched off before the player component is added, so that component is not active while its
    // fields are still empty.
    panel->SetActive(false);
    panel->AddComponent<engine::Image>()->SetColor({0, 0, 0, 1});
    auto* player = panel->AddComponent<CustomVideoPlayer>();

    // The layouts only give a size and a rotation: nothing is drawn on them.
    auto* minimized = UiLayout::Centred("MinimizeLayout", panel, {0.5f, 0.5f}, {1080, 608});
    player->_minimizeLayout = UiLayout::Rect(minimized);
    // Turned by 90 degrees, the 1920 x 1080 rectangle takes up 1080 across and 1920 down, which
    // fills an upright screen of that size.
    auto* maximized = UiLayout::Centred("MaximizeLayout", panel, {0.5f, 0.5f}, {1920, 1080});
    maximized->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 90));
    player->_maximizeLayout = UiLayout::Rect(maximized);

    // Starts at the size of the minimised layout, in step with the toggle that is set on below.
    // The height is 1080 x 9 / 16 = 607.5, rounded up.
    auto* video = UiLayout::Centred("Video", panel, {0.5f, 0.5f}, {1080, 608});
    video->AddComponent<engine::RawImage>()->SetRaycastTarget(false);
    player->_videoPlayer = video->AddComponent<engine::VideoPlayer>();
    // Over the whole panel, so that a tap on the video in either layout reaches it.
    auto* showUI = UiLayout::Stretched("VideoArea", panel);
    // Fully transparent, yet still needed: the button has to have a graphic for taps to land on.
    showUI->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
    player->_showUIButton = showUI->AddComponent<engine::Button>();

    auto* play = UiLayout::AddButton("PlayResumeButton", panel, {}, {200, 200});
    play->gameObject()->AddComponent<engine::CanvasGroup>();
    player->_faceLabel = UiLayout::AddText("Face", play->gameObject(), "", {200, 80});
    player->_playResumeButton = play;
    player->_playSprite = engine::Sprite::Placeholder("Play", 128, 128);
    player->_pauseSprite = engine::Sprite::Placeholder("Pause", 128, 128);
    player->_replaySprite = engine::Sprite::Placeholder("Replay", 128, 128);

    auto* bar = UiLayout::Band("VideoBar", panel, 0.9f, 1);
    UiLayout::Row(bar);
    player->_exitButton = UiLayout::AddButton("ExitButton", bar, "Exit", {180, 70});
    auto* layoutToggle = UiLayout::Sized("MinimizeToggle", bar, {320, 70});
    auto* toggle = layoutToggle->AddComponent<engine::Toggle>();
    toggle->SetTargetGraphic(layoutToggle->AddComponent<engine::Image>());
    toggle->SetGraphic(UiLayout::Sized("Mark", layoutToggle, {40, 40})->AddComponent<engine::Image>());
    UiLayout::AddText("Label", layoutToggle, "Minimised", {260, 70})->SetRaycastTarget(false);
    // Sets the starting state without calling the toggle's listeners, so building the panel does
    // not set off a layout change.
    toggle->SetIsOnWithoutNotify(true);
    player->_maximizeMinimizeToggle = toggle;
    return player;
}
