/*
 * Lets the trainee choose between practising first and replaying the role-play, with the dimmed
 * background fading in and out as the popup is enabled and disabled.
 */
#include "roleplay/VoxaPracticeMakesPerfectPopup.h"

#include "engine/GameObject.h"
#include "services/scenes/ScenesManager.h"
#include "services/ui/widgets/MultipliedGraphicFade.h"

void VoxaPracticeMakesPerfectPopup::Awake()
{
    _fadeBackground = GetComponent<MultipliedGraphicFade>();
    RegistryEventHandler();
}

void VoxaPracticeMakesPerfectPopup::RegistryEventHandler()
{
    // Clearing first keeps one connection per button in the list, however often this runs.
    _buttons.clear();
    if (auto* practice = _practiceFirstButton.Get())
        _buttons.push_back(practice->clicked().Connect([this] { GoToEpisode(); }));
    if (auto* again = _tryAgainNowButton.Get())
        _buttons.push_back(again->clicked().Connect([this] { TryAgainRoleplay(); }));
}

void VoxaPracticeMakesPerfectPopup::OnEnable()
{
    if (auto* fade = _fadeBackground.Get())
        fade->Show();
}

void VoxaPracticeMakesPerfectPopup::OnDisable()
{
    if (auto* fade = _fadeBackground.Get())
        fade->Hide();
}

void VoxaPracticeMakesPerfectPopup::OnDestroy()
{
    _buttons.clear();
}

void VoxaPracticeMakesPerfectPopup::GoToEpisode()
{
    if (_exit.Leaving())
        return;
    // The choice is stored before the exit starts, and the check above keeps a tap during an exit
    // under way from changing it.
    if (auto* scenes = ScenesManager::Instance())
        scenes->IsChoosePracticeFirst = true;
    _exit.ToMain();
}

void VoxaPracticeMakesPerfectPopup::TryAgainRoleplay()
{
    _exit.ReplayRoleplay();
}
