#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Signal.h"
#include "engine/Vector3.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

#include <memory>

// The LoadingActionModule panel: the chosen action-learning module's colour and icon and a bar
// while its mission archive downloads, then the Missions panel at the top of its list.
class LoadingActionModulePresenter : public engine::Component {
public:
    engine::Ref<engine::Slider> _loadingBar;
    engine::Ref<engine::Image> _backgroundColor;
    engine::Ref<engine::Image> _loadingIcon;
    engine::Vector3 _loadingSeasonIconScaleOrigin{1, 1, 1};

    void OpenMissionPanel();
    void OnDownloadProgressChange(float progress);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::rx::Subscription _waitingForDownloadDone;
    // The data model outlives this screen: its progress callback reaches the screen through this
    // handle only.
    engine::Connection _progress;
};
