/*
 * Hides its object on enable, then calls ShowPreviousSession if a navigation controller exists.
 */
#include "progress/badges/BadgeCongratsShower.h"

#include "engine/GameObject.h"
#include "services/navigation/NavigationController.h"

void BadgeCongratsShower::OnEnable()
{
    gameObject()->SetActive(false);
    if (auto* navigation = NavigationController::Instance())
        navigation->ShowPreviousSession();
}
