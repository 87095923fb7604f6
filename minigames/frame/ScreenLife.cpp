/*
 * Finds the screen's existing component before adding one, so repeated calls share it; no screen
 * gives null.
 */
#include "minigames/frame/ScreenLife.h"

#include "engine/GameObject.h"

ScreenLife* ScreenLife::Of(engine::GameObject* screen)
{
    if (!screen)
        return nullptr;
    if (auto* life = screen->GetComponent<ScreenLife>())
        return life;
    return screen->AddComponent<ScreenLife>();
}
