#pragma once

#include "engine/Ref.h"

class LoadingIndicatorPresenter;

// The session's reach to the loading overlay: each Play looks up the object tagged
// "LoadingIndicator" in the loaded scenes and remembers its overlay; Stop hides the one
// remembered. The session object owns one and forwards its three calls here.
class SessionLoadingIndicator {
public:
    void PlayLoadingIndicator();
    void PlayFullScreenLoadingIndicator();
    void StopLoadingIndicator();

    LoadingIndicatorPresenter* loadingIndicator() const { return _loadingIndicator.Get(); }

private:
    LoadingIndicatorPresenter* Find();

    engine::Ref<LoadingIndicatorPresenter> _loadingIndicator;
};
