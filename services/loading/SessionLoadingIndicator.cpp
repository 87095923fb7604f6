/*
 * Each Play looks the overlay up afresh and passes the call on, while Stop does no lookup and uses
 * the remembered one, so a Stop before the first successful Play does nothing.
 */
#include "services/loading/SessionLoadingIndicator.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "services/loading/LoadingIndicatorPresenter.h"

LoadingIndicatorPresenter* SessionLoadingIndicator::Find()
{
    auto* object = engine::GameObject::FindWithTag(LoadingIndicatorPresenter::kObjectTag);
    if (!object) {
        engine::Debug::LogError("Need add LoadingIndicator object to current Scene");
        return nullptr;
    }
    auto* presenter = object->GetComponent<LoadingIndicatorPresenter>();
    // Replaced only on success: after a failed lookup, Stop can still hide the overlay found
    // earlier.
    if (presenter)
        _loadingIndicator = presenter;
    return presenter;
}

void SessionLoadingIndicator::PlayLoadingIndicator()
{
    if (auto* overlay = Find())
        overlay->PlayLoadingIndicator();
}

void SessionLoadingIndicator::PlayFullScreenLoadingIndicator()
{
    if (auto* overlay = Find())
        overlay->PlayFullScreenLoadingIndicator();
}

void SessionLoadingIndicator::StopLoadingIndicator()
{
    if (auto* overlay = _loadingIndicator.Get())
        overlay->StoploadingIndicator();
}
