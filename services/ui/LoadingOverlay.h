#pragma once

class LoadingIndicatorPresenter;

// The loading overlay of a scene, over everything but the popups: a dimmed background that blocks
// touches and an animated logo. The session finds it by its tag.
class LoadingOverlay {
public:
    static LoadingIndicatorPresenter* Build();
};
