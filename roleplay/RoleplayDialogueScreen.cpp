/*
 * Carries out the shared steps of the role-play screens, most of them guarded against a missing
 * runtime, panel or overlay. Fades and picks keep their own state here, so a derived screen drives
 * them by calling FadeIn and FadeOut, and HoldPick followed by ReleasePick at the next menu.
 */
#include "roleplay/RoleplayDialogueScreen.h"

#include "engine/GameObject.h"
#include "engine/rx/FrameStreams.h"
#include "engine/tween/EaseType.h"
#include "engine/ui/Button.h"
#include "platform/dialogue/ResponseButton.h"
#include "platform/dialogue/ResponseMenu.h"
#include "platform/dialogue/Runtime.h"
#include "platform/dialogue/SubtitlePanel.h"
#include "roleplay/character/ICharacter.h"
#include "services/localization/LocalizationManager.h"
#include "services/ui/widgets/MultipliedGraphicFade.h"

namespace {

// The delay written here has to agree with kPassOverSeconds.
constexpr const char* kPassOverSequence = "Continue()@0.01";

} // namespace

dialogue::Runtime* RoleplayDialogueScreen::Runtime() const
{
    // The controller makes this screen the runtime's UI only after this screen has started.
    return runtime() ? runtime() : dialogue::Runtime::Instance();
}

void RoleplayDialogueScreen::PassOver()
{
    if (auto* r = Runtime())
        r->PlaySequence(kPassOverSequence);
}

void RoleplayDialogueScreen::UseTraineeLanguage()
{
    if (auto* r = Runtime())
        r->SetLanguage(LocalizationManager::CurrentLanguageCode());
}

void RoleplayDialogueScreen::UseDefaults(dialogue::SubtitlePanel* panel, dialogue::ResponseMenu* menu)
{
    if (!currentSubtitlePanel())
        SetCurrentSubtitlePanel(panel);
    if (!currentResponseMenu())
        SetCurrentResponseMenu(menu);
}

void RoleplayDialogueScreen::HideUntilOpen(std::initializer_list<dialogue::SubtitlePanel*> panels,
                                           std::initializer_list<dialogue::ResponseMenu*> menus)
{
    if (isOpen())
        return;
    for (auto* panel : panels)
        if (panel)
            panel->gameObject()->SetActive(false);
    for (auto* menu : menus)
        if (menu)
            menu->gameObject()->SetActive(false);
}

void RoleplayDialogueScreen::FadeIn(float value)
{
    // The value starts at 0, so FadeIn(0) on a fresh screen returns here and leaves _isFadeIn
    // false.
    if (_fadingValue == value)
        return;
    if (auto* overlay = _fadingOverlay.Get())
        overlay->SetValue(_fadingValue, value, kOverlayFadeSeconds, engine::tween::EaseType::Linear);
    // Holds the target, not the tween's progress: after FadeIn(0.6) the next fade begins at 0.6.
    _fadingValue = value;
    _isFadeIn = true;
}

void RoleplayDialogueScreen::FadeOut()
{
    if (!_isFadeIn)
        return;
    if (auto* overlay = _fadingOverlay.Get())
        overlay->SetValue(_fadingValue, 0, kOverlayFadeSeconds, engine::tween::EaseType::Linear);
    _fadingValue = 0;
    _isFadeIn = false;
}

void RoleplayDialogueScreen::HoldPick(const dialogue::Response& response)
{
    if (auto* menu = currentResponseMenu())
        for (auto* button : menu->buttons())
            if (auto* b = button->button())
                b->SetInteractable(false);
    _pickPending = true;
    engine::Ref<RoleplayDialogueScreen> self{this};
    // The response is captured by value, because the caller's reference may be gone when the timer
    // fires.
    engine::rx::Timer(_userChoiceDuration)
        .Subscribe([self, response](int64_t) {
            // Naming the base skips the derived OnClick, which may drop clicks while a pick is
            // pending and would drop this one too.
            if (auto* screen = self.Get())
                screen->DialogueScreenBase::OnClick(response);
        })
        .AddTo(this);
}

void RoleplayDialogueScreen::OnContinue()
{
    // The character is silenced before the base moves the conversation on.
    if (auto* character = SkippedCharacter())
        character->Skip();
    DialogueScreenBase::OnContinue();
}
