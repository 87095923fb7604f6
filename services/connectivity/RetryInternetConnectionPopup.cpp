/*
 * Finds the session once, keeping one set beforehand, and hands its connection error event to the
 * base popup, or null when the session is gone.
 */
#include "services/connectivity/RetryInternetConnectionPopup.h"

#include "engine/Lifetime.h"

void RetryInternetConnectionPopup::FindErrorSource()
{
    if (!Session)
        Session = engine::FindObjectOfType<ConnectionErrorSource>();
}

RetryActionPopup::RetryEvent* RetryInternetConnectionPopup::ErrorEvent() const
{
    auto* session = Session.Get();
    return session ? &session->ConnectionErrorEvent() : nullptr;
}
