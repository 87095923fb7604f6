/*
 * Ties the close button's click to hiding the whole object; the connection made in Awake is cut in
 * OnDestroy, so no click reaches a destroyed component.
 */
#include "roleplay/RoleplayAwardCoachMarkPresenter.h"

#include "engine/GameObject.h"

void RoleplayAwardCoachMarkPresenter::Awake()
{
    RegistryEventHandler();
}

void RoleplayAwardCoachMarkPresenter::RegistryEventHandler()
{
    if (auto* close = _closeButton.Get())
        _close = close->clicked().Connect([this] { CloseCoachMark(); });
}

void RoleplayAwardCoachMarkPresenter::OnDestroy()
{
    _close.Disconnect();
}

void RoleplayAwardCoachMarkPresenter::CloseCoachMark()
{
    gameObject()->SetActive(false);
}
