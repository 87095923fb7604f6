#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/audio/AudioObject.h"
#include "services/shell/ports/LoadingSession.h"

#include <memory>

// The first screen of "Main": waits for the start-up load's essential data, then opens the
// welcome panel (a first start at the company that has one) or the panel of the last session.
class LoadingPresenter : public engine::Component {
public:
    // The company whose trainees are welcomed on their first start.
    static constexpr int kWelcomeCompanyDatabaseId = 21;
    inline static const std::string kWelcomePanel = "Welcome";
    static constexpr float kMusicFade = 0.5f;

    // Set in the scene.
    engine::Ref<engine::GameObject> _loadingText;
    engine::Ref<engine::Text> _openingText;
    engine::Ref<engine::Button> _startButton;
    std::shared_ptr<AudioObject> _coachThemeMusic;
    // The session; found among the loaded scenes when not set.
    engine::Ref<LoadingSession> Session;

    // Back to the audio manager's default music (bound in the scene).
    void SwapMusicTheme();

protected:
    void Start() override;
    void LateUpdate() override;
};
