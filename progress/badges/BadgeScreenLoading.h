#pragma once

#include "engine/rx/Subscription.h"

#include <functional>

namespace engine {
class Component;
}

// What both badge screens do while the badge data loads: the wait for the download, the
// navigation bar's Badges button, the retry of a failed refresh.
class BadgeScreenLoading {
public:
    // Makes the navigation bar's Badges button touchable or not.
    static void SetBadgeButtonInteractable(bool interactable);
    // Shows the loading indicator and calls `whenDownloaded` in the first frame the session's
    // badges are downloaded, then hides the indicator; ends with the owner.
    static engine::rx::Subscription WaitForDownload(engine::Component* owner,
                                                    std::function<void()> whenDownloaded);
    // A failed refresh: the indicator would cover the retry popup and a stuck Badges button would
    // leave no way back to the screen, so both go before the download-error popup offers `retry`.
    static void RefreshFailed(std::function<void()> retry);
};
