#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Vector3.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

// The LoadingModule panel: the chosen module's colour and icon and a bar while its content
// archive downloads, then the quick-play game, the Training panel or the module's trailer.
class LoadingModulePresenter : public engine::Component {
public:
    engine::Ref<engine::Image> _loadingBarImage;
    engine::Ref<engine::Image> _themeBackgroundColor;
    engine::Ref<engine::Image> _loadingSeasonIcon;
    engine::Ref<engine::Text> _loadingInfo;

    void NextPanel();
    void OnDownloadProgressChange(float progress);
    void ShowGuideOfLoading() { FadeIn(); }
    void FadeIn();
    void FadeOut();
    void PlayAnimationFade(float to, float time, float delay, const std::string& callback);
    // A fade step: the same alpha on the info text and the icon.
    void OnUpdateFade(float alpha);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RefreshAndContinue();

    engine::Vector3 _loadingSeasonIconScaleOrigin{1, 1, 1};
    engine::rx::Subscription _waitingForDownloadDone;
    engine::rx::Subscription _progressRefresh;
    // The data model outlives this screen: its progress callback reaches the screen through this
    // handle only, and is handed back when the screen goes.
    engine::Connection _progress;
};
