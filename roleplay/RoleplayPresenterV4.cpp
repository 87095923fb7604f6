/*
 * Fills the mission header and connects its buttons once, at start; the pause popup's quit and the
 * asset error popup's close both leave through OnQuitGame.
 */
#include "roleplay/RoleplayPresenterV4.h"

#include "engine/GameObject.h"
#include "model/CoreGameModel.h"
#include "model/missions/MissionDataModel.h"
#include "model/records/TaskItemModel.h"
#include "roleplay/RoleplayAssetErrorPopup.h"
#include "roleplay/RoleplayConversationControllerV4.h"
#include "services/session/PersistentService.h"

void RoleplayPresenterV4::Start()
{
    // With no opened task the title is still set, to an empty string, so text already in the
    // widget does not stay.
    const auto task = PersistentService::CurrentMissionData()->OpenedTask();
    if (auto* title = _headerGameName.Get())
        title->SetText(task ? task->TaskName : std::string{});
    ShowPausePopup(false);
    if (auto* close = _closeButton.Get())
        _buttons.push_back(close->clicked().Connect([this] { ShowPausePopup(true); }));
    if (auto* quit = _gamePauseQuitButton.Get())
        _buttons.push_back(quit->clicked().Connect([this] { OnQuitGame(); }));
    if (auto* resume = _gamePauseResumeButton.Get())
        _buttons.push_back(resume->clicked().Connect([this] { ShowPausePopup(false); }));
    // Bind also receives `_buttons`, the list that holds the header's own connections. Without a
    // controller there is no playability to pass, so the popup stays unbound.
    if (auto* controller = _conversationController.Get())
        RoleplayAssetErrorPopup::Bind(
            _assetErrorPopup.Get(), _assetErrorCloseButton.Get(), controller->Playability(),
            [this] { OnQuitGame(); }, _buttons);
}

void RoleplayPresenterV4::ShowPausePopup(bool show)
{
    if (auto* popup = _gamePausePopup.Get())
        popup->SetActive(show);
}

void RoleplayPresenterV4::OnQuitGame()
{
    _exit.ToMain();
}
