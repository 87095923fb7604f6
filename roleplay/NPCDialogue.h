#pragma once

#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/dialogue/SubtitlePanel.h"

// One line panel of the single-customer dialogue screen. `panel` is the runtime's subtitle
// control over the panel's line, name and continue button: the screen points the runtime at it.
struct NPCDialogue {
    engine::Ref<dialogue::SubtitlePanel> panel;
    engine::Ref<engine::Text> line;
    engine::Ref<engine::Image> portraitImage;
    engine::Ref<engine::Text> portraitName;
    engine::Ref<engine::Button> askTrainerButton;
    engine::Ref<engine::Button> continueButton;
};
